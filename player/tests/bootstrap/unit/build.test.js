// The build of vornix.js from player/sys/src/: every line of the built script
// maps back to the source line it came from, and every source file is built in.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');
const { build, sourceOfLine, sourceOrder, syntaxErrorOf, directUses, groupReadsUnknown, compactLines, multiLineLiterals, toAscii, SOURCES } = require('../../../../tools/build-bootstrap.js');

test('each line of the built script maps to the same text in its source file, every source line once', function () {
  const { text, layout } = build();
  const lines = text.split('\n');
  const files = new Map();
  let mapped = 0;
  lines.forEach(function (line, i) {
    const source = sourceOfLine(layout, i + 1);
    if (!source) return;
    const [, name, at] = /^player\/sys\/src\/(.+):(\d+)$/.exec(source);
    if (!files.has(name)) files.set(name, fs.readFileSync(path.join(SOURCES, name), 'utf8').split('\n'));
    // The script is ASCII, and a deferred group's text is in a comment, where
    // '*/' is written '*%/', without indentation and comment lines.
    const inGroup = layout.some(function (piece) { return piece.group && i + 1 >= piece.start && i + 1 < piece.start + piece.lines; });
    const text = toAscii(files.get(name)[at - 1], name);
    assert.strictEqual(inGroup ? compactLines(text) : text, inGroup ? line.split('*%/').join('*/') : line, `line ${i + 1} -> ${source}`);
    mapped++;
  });
  let sourceLines = fs.readFileSync(path.join(SOURCES, 'intro.js'), 'utf8').split('\n').length - 1;
  for (const name of sourceOrder()) sourceLines += fs.readFileSync(path.join(SOURCES, name), 'utf8').split('\n').length - 1;
  assert.strictEqual(mapped, sourceLines);
});

test('a line of a deferred group as its stack traces name it maps to its source', function () {
  const { layout } = build();
  const first = layout.find(function (piece) { return piece.group === 'canvas'; });
  const second = layout.filter(function (piece) { return piece.group === 'canvas'; })[1];
  assert.strictEqual(sourceOfLine(layout, 1, 'canvas'), 'player/sys/src/' + first.name + ':1');
  assert.strictEqual(sourceOfLine(layout, second.start - first.start + 1, 'canvas'), 'player/sys/src/' + second.name + ':1');
  assert.strictEqual(sourceOfLine(layout, 1, 'nosuchgroup'), null);
});

test('outside a deferred group its names are reached only through deferred()', function () {
  const names = ['WebGLRenderingContext', 'flipRows'];
  const cases = [
    ['a direct use', 'const c = new WebGLRenderingContext();\n', [1]],
    ['a call', 'x();\nflipRows(a);\n', [2]],
    ['through deferred()', "new (deferred('canvas').WebGLRenderingContext)();\n", []],
    ['an object key and a getter', "const o = { flipRows: 1, get flipRows() { return 2; } };\n", []],
    ["a conditional's branches", 'const C = two ? WebGLRenderingContext : Other;\nconst f = two ? g : flipRows;\n', [1, 2]],
    ['in a string or a comment', "log('WebGLRenderingContext'); // flipRows\n", []],
    ['a longer name', 'const WebGLRenderingContextLike = 1;\n', []],
  ];
  for (const [what, text, lines] of cases) {
    const found = directUses({ name: 'x.js', text: text }, names, 'canvas').map(function (p) { return Number(/x\.js:(\d+):/.exec(p)[1]); });
    assert.deepStrictEqual(found, lines, what);
  }
});

test('a name taken from a deferred group must be one of its top-level names', function () {
  const groups = new Map([['canvas', new Set(['GL', 'flipRows'])], ['page', new Set(['document'])]]);
  const cases = [
    ['a name it has', "deferred('canvas').flipRows(a);\n", []],
    ['a name it lacks', "x();\ndeferred('canvas').make2DContext(c);\n", ['2: the deferred group \'canvas\' has no top-level name make2DContext']],
    ['destructured', "const { GL, fontFaceSet } = deferred('canvas');\n", ['1: the deferred group \'canvas\' has no top-level name fontFaceSet']],
    ['a group that does not exist', "deferred('canvas3d');\n", ['1: there is no deferred group \'canvas3d\'']],
    ['in a line comment', "// deferred('canvas').nothing\n", []],
  ];
  for (const [what, text, expected] of cases) {
    const found = groupReadsUnknown({ name: 'x.js', text: text }, groups).map(function (p) { return p.replace(/^player\/sys\/src\/x\.js:/, ''); });
    assert.deepStrictEqual(found, expected, what);
  }
});

test("a deferred group's lines lose their indentation and comment lines, and no literal may span lines there", function () {
  assert.strictEqual(compactLines('  // a comment\n    const a = 1; // kept\n\t b();\n//# sourceURL=x.js\n'),
    '\nconst a = 1; // kept\nb();\n//# sourceURL=x.js\n');
  const cases = [
    ['a template literal on one line', 'const a = `x ${b}`;\n', []],
    ['a backtick in a string or a comment', "const a = '`'; // `\n", []],
    ['a template literal that spans lines', 'const a = `x\n  y`;\n', [1, 2]],
    ['a string continued on the next line', "const a = 'x\\\ny';\n", [1, 2]],
    ['quotes in a regular expression and in a block comment', "const re = /'(a)\"/g; /* it's */ x = a / b / c;\n", []],
    ['a block comment across lines', "/* it's\n don't */ a();\n", []],
  ];
  for (const [what, text, lines] of cases) {
    assert.deepStrictEqual(multiLineLiterals({ name: 'x.js', text: text }).map(function (p) { return Number(/x\.js:(\d+):/.exec(p)[1]); }), lines, what);
  }
});

test('--line gives the source column of a column in a deferred group, where the indentation was taken', function () {
  const { layout } = build();
  const piece = layout.find(function (p) { return p.group === 'canvas'; });
  const lines = fs.readFileSync(path.join(SOURCES, piece.name), 'utf8').split('\n');
  const at = lines.findIndex(function (l) { return /^ {4}\S/.test(l) && !l.trim().startsWith('//'); });
  const out = require('child_process').execFileSync(process.execPath,
    [path.join(SOURCES, '..', '..', '..', 'tools', 'build-bootstrap.js'), '--line', 'vornix-canvas.js:' + (at + 1) + ':3']).toString();
  assert.strictEqual(out.trim(), 'vornix-canvas.js:' + (at + 1) + ':3 -> player/sys/src/' + piece.name + ':' + (at + 1) + ':7');
});

test('every source file under src/ is in the build order once', function () {
  const onDisk = [];
  (function walk(folder, prefix) {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      if (entry.isDirectory()) walk(path.join(folder, entry.name), prefix + entry.name + '/');
      else if (entry.name.endsWith('.js') && prefix) onDisk.push(prefix + entry.name);
    }
  })(SOURCES, '');
  const order = sourceOrder();
  assert.deepStrictEqual(order.slice().sort(), onDisk.sort());
  assert.strictEqual(new Set(order).size, order.length);
});

test('every source file parses on its own, and a syntax error names its file and line', function () {
  for (const name of sourceOrder()) {
    assert.strictEqual(syntaxErrorOf({ name: name, text: fs.readFileSync(path.join(SOURCES, name), 'utf8') }), null, name);
  }
  const cases = [
    ['an unclosed block, found past the last line', 'function f() {\n  return 1;\n', /^player\/sys\/src\/x\.js:4: /],
    ['a missing operand', 'const a = 1;\nconst b = ;\n', /^player\/sys\/src\/x\.js:2: /],
    ['sloppy-mode syntax', 'let x = 1;\nwith (x) {}\n', /^player\/sys\/src\/x\.js:2: Strict mode/],
    ['a name declared twice', 'let a;\n\nlet a;\n', /^player\/sys\/src\/x\.js:3: .*already been declared/],
  ];
  for (const [what, text, expected] of cases) {
    assert.match(String(syntaxErrorOf({ name: 'x.js', text: text })), expected, what);
  }
});

test('the built script is ASCII, and the escapes mean what the characters meant', function () {
  assert.doesNotMatch(build().text, /[^\x00-\x7f]/);
  const cases = [
    ['a string', "'ƒ …'", 'ƒ …'],
    ['a regular expression', "/→+/.test('a→→b')", true],
    ['a comment', '1 // pointer → record', 1],
    ['a character beyond the basic plane', "'😀'.length", 2],
  ];
  for (const [what, source, value] of cases) {
    const escaped = toAscii(source, 'x.js');
    assert.doesNotMatch(escaped, /[^\x00-\x7f]/, what);
    assert.strictEqual(vm.runInNewContext(escaped), value, what);
  }
  assert.throws(function () { toAscii("'\\…'", 'x.js'); }, /x\.js: a backslash before a character beyond ASCII/);
});
