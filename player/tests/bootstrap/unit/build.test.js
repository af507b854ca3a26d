// The build of vornix.js from player/sys/src/: every line of the built script
// maps back to the source line it came from, and every source file is built in.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { build, sourceOfLine, sourceOrder, syntaxErrorOf, SOURCES } = require('../../../../tools/build-bootstrap.js');

test('each line of the built script maps to the same text in its source file', function () {
  const { text, layout } = build();
  const lines = text.split('\n');
  const files = new Map();
  lines.forEach(function (line, i) {
    const source = sourceOfLine(layout, i + 1);
    if (!source) {
      assert.match(line, /^$|^\(function \(global\) \{$|^'use strict';$|^\}\)\(this\);$/, `line ${i + 1}`);
      return;
    }
    const [, name, at] = /^player\/sys\/src\/(.+):(\d+)$/.exec(source);
    if (!files.has(name)) files.set(name, fs.readFileSync(path.join(SOURCES, name), 'utf8').split('\n'));
    assert.strictEqual(files.get(name)[at - 1], line, `line ${i + 1} -> ${source}`);
  });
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
