// Where the page's module specifiers lead (the resolver the bootstrap gives
// the library): relative and root-relative URLs, import maps with prefixes
// and scopes, and the errors Chromium gives for what leads nowhere.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api.js');

const MAP = JSON.stringify({
  imports: { three: '/vendor/three.module.js', 'lib/': './js/lib/', blocked: null, 'lib/old.js': '/js/new.js' },
  scopes: { '/js/legacy/': { three: '/vendor/three-r100.js' } },
});

test('module specifiers resolve against their base, the game\'s root and the page\'s import map', function () {
  const page = createPage({ file: 'game/index.html', files: { 'game/index.html': '<script type="importmap">' + MAP + '</script><script type="module">import "three";</script>' } });
  page.boot();
  const resolve = page.moduleResolver();
  assert.strictEqual(typeof resolve, 'function');
  const cases = [
    // [specifier, base, asset name and URL, or the error]
    ['./a.js', 'http://localhost/game/js/main.js', 'game/js/a.js http://localhost/game/js/a.js'],
    ['../b.js?v=2#x', 'http://localhost/game/js/main.js', 'game/b.js http://localhost/game/b.js?v=2#x'],
    ['/assets/index-1.js', 'http://localhost/game/index.html', 'assets/index-1.js http://localhost/assets/index-1.js'],
    ['../../../up.js', 'http://localhost/game/js/main.js', 'up.js http://localhost/up.js'],
    ['./x.js', 'game/classic.js', 'game/x.js http://localhost/game/x.js'],
    ['./caf%C3%A9.js', 'http://localhost/game/', 'game/café.js http://localhost/game/caf%C3%A9.js'],
    ['three', 'http://localhost/game/js/main.js', 'vendor/three.module.js http://localhost/vendor/three.module.js'],
    ['three', 'http://localhost/js/legacy/old.js', 'vendor/three-r100.js http://localhost/vendor/three-r100.js'],
    ['lib/math/vec.js', 'http://localhost/game/js/main.js', 'game/js/lib/math/vec.js http://localhost/game/js/lib/math/vec.js'],
    ['lib/old.js', 'http://localhost/game/js/main.js', 'js/new.js http://localhost/js/new.js'],
    ['blocked', 'http://localhost/game/js/main.js', 'TypeError: Failed to resolve module specifier "blocked": the import map blocks it.'],
    ['lodash', 'http://localhost/game/js/main.js',
      'TypeError: Failed to resolve module specifier "lodash". Relative references must start with either "/", "./", or "../".'],
    ['https://cdn.example/x.js', 'http://localhost/game/js/main.js',
      "TypeError: Failed to load module script: 'https://cdn.example/x.js' is not one of the game's files"],
  ];
  for (const [specifier, base, wanted] of cases) {
    let got;
    try { got = plain(resolve(specifier, base)).join(' '); } catch (e) { got = e.name + ': ' + e.message; }
    assert.strictEqual(got, wanted, specifier + ' from ' + base);
  }
  // The module script started after the map was read.
  assert.deepStrictEqual(plain(page.callsNamed('importModule')[0].slice(1, 3)), ['game/index.html', 'http://localhost/game/index.html']);
});

test('an import map after a module script has started is refused; a second one before it joins the first', function () {
  const html = '<script type="importmap">{"imports": {"a": "/a1.js"}}</script>' +
    '<script type="importmap">{"imports": {"a": "/a2.js", "b": "/b.js"}}</script>' +
    '<script type="module">import "a";</script>';
  const page = createPage({ file: 'index.html', files: { 'index.html': html } });
  page.boot();
  const resolve = page.moduleResolver();
  assert.strictEqual(plain(resolve('a', 'http://localhost/index.html'))[1], 'http://localhost/a1.js', 'the first definition wins');
  assert.strictEqual(plain(resolve('b', 'http://localhost/index.html'))[1], 'http://localhost/b.js');
  page.run('var late = document.createElement("script"); late.type = "importmap"; late.textContent = \'{"imports": {"c": "/c.js"}}\'; document.body.appendChild(late);');
  assert.throws(function () { resolve('c', 'http://localhost/index.html'); }, /Failed to resolve module specifier "c"/);
  assert.ok(page.log.indexOf('vornix.js: An import map is added after module script load was triggered.') >= 0, page.log.join('\n'));
});

test('an import map a script adds before any module script counts', function () {
  const page = createPage({ file: 'index.html', files: { 'index.html': '<script>var m = document.createElement("script"); m.type = "importmap";' +
    ' m.textContent = \'{"imports": {"engine": "/lib/engine.js"}}\'; document.head.appendChild(m);</script>' } });
  page.boot();
  assert.strictEqual(plain(page.moduleResolver()('engine', 'http://localhost/index.html'))[0], 'lib/engine.js');
});
