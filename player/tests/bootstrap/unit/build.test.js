// The build of vornix.js from player/sys/src/: every line of the built script
// maps back to the source line it came from, and every source file is built in.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');
const { build, sourceOfLine, sourceOrder, syntaxErrorOf, directUses, groupReadsUnknown, compactLines, multiLineLiterals, toAscii,
  topLevelNames, SOURCES } = require('../../../../tools/build-bootstrap.js');
const { parseModuleLines, checkModules } = require('../../../../tools/bootstrap-modules.js');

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
  // Every line but the import and export lines (and the blank lines that
  // set them apart), which the build takes out.
  let sourceLines = fs.readFileSync(path.join(SOURCES, 'intro.js'), 'utf8').split('\n').length - 1;
  for (const name of sourceOrder()) sourceLines += parseModuleLines(name, fs.readFileSync(path.join(SOURCES, name), 'utf8')).lineMap.length;
  assert.strictEqual(mapped, sourceLines);
});

test('the import and export lines are taken out with the blank lines that set them apart, and the rest keeps its line numbers', function () {
  const source = "// header\n\nimport { A, B,\n  C } from '../core/a.js';\nimport { D } from './d.js';\n\nconst E = A + D;\n\nexport { E };\n";
  const parsed = parseModuleLines('web/e.js', source);
  assert.strictEqual(parsed.text, '// header\n\nconst E = A + D;\n');
  assert.deepStrictEqual(parsed.lineMap, [1, 2, 7]);
  assert.deepStrictEqual(parsed.imports.map(function (i) { return [i.from, i.names, i.line]; }),
    [['core/a.js', ['A', 'B', 'C'], 3], ['web/d.js', ['D'], 5]]);
  assert.deepStrictEqual(parsed.exports, [{ name: 'E', line: 9 }]);
  assert.deepStrictEqual(parsed.problems, []);
  for (const [what, line] of [['a default import', "import A from './a.js';"], ['a renaming', "import { A as B } from './a.js';"],
    ['an exported declaration', 'export const A = 1;'], ['a re-export', "export { A } from './a.js';"]]) {
    assert.strictEqual(parseModuleLines('x.js', line + '\n').problems.length, 1, what);
  }
});

// The problems checkModules finds in files given as [name, text, groups],
// in load order, as "name:line: message".
function moduleProblems(files) {
  const pieces = files.map(function ([name, text, groups]) {
    const parsed = parseModuleLines(name, text);
    return Object.assign({ name: name, groups: groups || [], topLevel: topLevelNames(parsed.text) }, parsed);
  });
  return checkModules(pieces).map(function (p) { return p.replace(/^player\/sys\/src\//, ''); });
}

test('a file names what another file declares only by importing what that file exports', function () {
  const a = ['a.js', 'const A = 1;\nconst HIDDEN = 2;\n\nexport { A };\n'];
  const cases = [
    ['a missing import', 'const B = A + 1;\n', [/^b\.js:1: A is declared by a\.js; import it: import \{ A \} from '\.\/a\.js';$/]],
    ['a missing import, used in a function', 'function b() {\n  return A;\n}\n', [/^b\.js:2: A is declared/]],
    ['the import', "import { A } from './a.js';\n\nconst B = A + 1;\n", []],
    ['an import of a name not exported', "import { HIDDEN } from './a.js';\n\nconst B = HIDDEN;\n", [/^b\.js:1: a\.js does not export HIDDEN \(add it/]],
    ['an import of a name the file lacks', "import { NOTHING } from './a.js';\n\nconst B = NOTHING;\n", [/^b\.js:1: a\.js does not export NOTHING$/]],
    ['an import from no file of the order', "import { A } from './c.js';\n\nconst B = A;\n", [/^b\.js:1: imports from '\.\/c\.js', which is no file/]],
    ['a parameter of the same name', 'function b(A) { return A; }\nconst c = (A) => A;\n', []],
    ['a local of the same name', 'function b() { const { A } = o; return A; }\n', []],
    ['in a class expression', 'f(class {\n  m() { return A; }\n});\n', [/^b\.js:2: A is declared/]],
    ['a property, a key and a method of the same name', 'o.A = { A: 1 };\nclass K { A() { return 1; } }\n', []],
    ['in a string, a template text and a comment', "log('A', `A ${x}`); // A\n", []],
    ['in a template expression', 'log(`x ${A} y`);\n', [/^b\.js:1: A is declared/]],
    ['an imported variable set', "import { A } from './a.js';\n\nfunction b() {\n  A = 2;\n  A += 1;\n  if (A === 1) A++;\n}\n",
      [/^b\.js:4: A is set here, but it is a\.js's/, /^b\.js:5: A is set/, /^b\.js:6: A is set/]],
    ['an imported variable compared', "import { A } from './a.js';\n\nconst b = A == 1 || A === 2 || A >= 3 || A != 4;\n", []],
  ];
  for (const [what, text, expected] of cases) {
    const found = moduleProblems([a, ['b.js', text]]);
    assert.strictEqual(found.length, expected.length, what + ': ' + found.join('; '));
    expected.forEach(function (re, i) { assert.match(found[i], re, what); });
  }
  assert.deepStrictEqual(moduleProblems([['a.js', 'const A = 1;\n\nexport { A, B };\n']]), ['a.js:3: exports B, which it does not declare at its top level']);
  // A bundle of src/ORDER is imported by its package's name.
  const bundle = { name: '(bundle pkg)', bundle: true, text: 'const pkg={a:1};\n', lineMap: null, imports: [],
    exports: [{ name: 'pkg', line: 1 }], problems: [], topLevel: ['pkg'], groups: [] };
  const user = function (text) { const parsed = parseModuleLines('m.js', text); return Object.assign({ name: 'm.js', groups: [], topLevel: [] }, parsed); };
  assert.deepStrictEqual(checkModules([bundle, user("import { pkg } from 'pkg';\n\nf(pkg.a);\n")]), []);
  assert.match(checkModules([bundle, user('f(pkg.a);\n')]).join(), /m\.js:1: pkg is declared by \(bundle pkg\)/);
  assert.match(checkModules([bundle, user("import { pkg } from 'other';\n\nf(pkg.a);\n")]).join(), /imports from 'other', which is no file/);
});

test('a file comes after what it uses from other files as it loads, and sees no deferred group of another', function () {
  const later = ['z.js', 'const Z = 1;\n\nexport { Z };\n'];
  const imported = "import { Z } from './z.js';\n\n";
  const cases = [
    ['used as the file loads', 'const A = Z + 1;\n', [/^a\.js:3: Z is used as the file loads, but z\.js comes later in src\/ORDER/]],
    ['in an object made as it loads', 'const A = {\n  z: [Z],\n};\n', [/^a\.js:4: Z is used as the file loads/]],
    ['a class it extends', 'class A extends Z {}\n', [/^a\.js:3: Z is used/]],
    ['only in a function', 'function a() { return Z; }\n', []],
    ['only in an arrow function', 'const a = () => Z + 1, b = 2;\nconst c = [1].map((x) => x + Z);\n', []],
    ['only in a method', 'class A {\n  get z() { return Z; }\n  static make() { return new Z(); }\n}\n', []],
  ];
  for (const [what, text, expected] of cases) {
    const found = moduleProblems([['a.js', imported + text], later]);
    assert.strictEqual(found.length, expected.length, what + ': ' + found.join('; '));
    expected.forEach(function (re, i) { assert.match(found[i], re, what); });
  }
  // A group is compiled on first use, after the files outside groups, and
  // after the group it is compiled inside.
  const groupFile = ['g.js', 'const G = 1;\n\nexport { G };\n', ['canvas', 'page']];
  assert.deepStrictEqual(moduleProblems([['a.js', "import { G } from './g.js';\n\nfunction a() { return G; }\n"], groupFile]),
    ["a.js:1: g.js belongs to the deferred group 'canvas'; take its names through deferred('canvas')"]);
  assert.deepStrictEqual(moduleProblems([['p.js', 'const P = 1;\n\nexport { P };\n', ['page']],
    ['h.js', "import { P } from './p.js';\nimport { T } from './t.js';\n\nconst H = P + T;\n", ['canvas', 'page']],
    ['t.js', 'const T = 1;\n\nexport { T };\n']]), []);
  // Files of two groups inside one do not see each other.
  assert.strictEqual(moduleProblems([['c.js', 'const C = 1;\n\nexport { C };\n', ['canvas2d', 'canvas']],
    ['w.js', "import { C } from './c.js';\n\nfunction w() { return C; }\n", ['webgl2', 'canvas']]]).length, 1);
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
    const parsed = parseModuleLines(name, fs.readFileSync(path.join(SOURCES, name), 'utf8'));
    assert.strictEqual(syntaxErrorOf(Object.assign({ name: name }, parsed)), null, name);
  }
  // Below import lines, the line is the file's own.
  const imported = Object.assign({ name: 'x.js' }, parseModuleLines('x.js', "import { A,\n  B } from './a.js';\n\nconst b = ;\n"));
  assert.match(String(syntaxErrorOf(imported)), /^player\/sys\/src\/x\.js:4: /);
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
