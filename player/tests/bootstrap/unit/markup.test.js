// Markup: the page's HTML as a browser's parser reads it, innerHTML,
// outerHTML and insertAdjacentHTML, DOMParser and XMLSerializer, in time
// linear in the text.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

function pageOf(html, files) {
  const p = createPage({ files: Object.assign({ 'index.html': html }, files || {}) });
  p.boot();
  return p;
}

test('the page: head and body content where a browser puts it, scripts in order, none inside a comment', function () {
  const html = [
    '<!DOCTYPE html>',
    '<html lang="en"><head><meta charset="utf-8"><title>  Two\n words </title>',
    '<script>var order = ["head " + (document.head.lastChild === document.currentScript)];</script>',
    '<!-- <script>order.push("in a comment");</script> -->',
    '<canvas id="c"></canvas>',
    '<p>one<p>two',
    '<script>order.push("body " + document.body.contains(document.currentScript) + " " + document.querySelectorAll("p").length);</script>',
    '<div data-x="a > b" title=unquoted>x &amp; y &lt;</div>',
    '<!-- an unterminated comment <script>order.push("never");</script>',
  ].join('\n');
  const p = pageOf(html);
  assert.deepStrictEqual(plain(p.run('order')), ['head true', 'body true 2']);
  const checks = [
    ['document.title', 'Two words'],
    ['document.documentElement.getAttribute("lang")', 'en'],
    ['document.head.querySelector("meta") !== null', true],
    ['document.getElementById("c").parentNode === document.body', true],
    ['document.querySelector("div").getAttribute("data-x")', 'a > b'],
    ['document.querySelector("div").title', 'unquoted'],
    ['document.querySelector("div").textContent', 'x & y <'],
    ['document.querySelectorAll("p")[0].textContent', 'one'],
    ['document.body.firstChild.nodeName', 'CANVAS'],
  ];
  for (const [source, expected] of checks) assert.strictEqual(p.run(source), expected, source);
});

test('an inline script of the page keeps its line, a src script its asset name', function () {
  const html = '<html>\n<body>\n\n<script src="lib.js"></script>\n<script>\n\nvar stackLine = /index\\.html:(\\d+)/.exec(new Error().stack)[1];\n</script>\n</body></html>';
  const p = pageOf(html, { 'lib.js': 'var fromLib = 1;' });
  assert.deepStrictEqual(plain(p.callsNamed('execScript')), [['execScript', 'lib.js'], ['execScript', 'index.html']]);
  assert.strictEqual(p.run('stackLine'), '7');
  assert.strictEqual(p.run('fromLib'), 1);
});

test('innerHTML, outerHTML and insertAdjacentHTML read and write HTML as Chromium does', function () {
  const p = pageOf('<body></body>');
  // [markup set, innerHTML read back]
  const cases = [
    ["  <link/><table></table><a href='/a'>a</a><input type='checkbox'/>", '  <link><table></table><a href="/a">a</a><input type="checkbox">'],
    ['<p>a<p>b', '<p>a</p><p>b</p>'],
    ['<ul><li>1<li>2</ul>', '<ul><li>1</li><li>2</li></ul>'],
    ['a &amp; b &lt;c&gt; &nbsp;&copy;', 'a &amp; b &lt;c&gt; &nbsp;\u00a9'],
    ["<span title='x\"y' class=big>t</span>", '<span title="x&quot;y" class="big">t</span>'],
    ['<!--note--><b>bold</B>', '<!--note--><b>bold</b>'],
    ['<div><span>unclosed', '<div><span>unclosed</span></div>'],
    ['<br><img src="a.png"><hr/>', '<br><img src="a.png"><hr>'],
    ['<html><body><i>x</i></body></html>', '<i>x</i>'],
    ['plain text', 'plain text'],
  ];
  for (const [markup, expected] of cases) {
    assert.strictEqual(p.run('(function () { var d = document.createElement("div"); d.innerHTML = ' + JSON.stringify(markup) + '; return d.innerHTML; })()'), expected, markup);
  }
  // jQuery 1.x's support tests: elements found in the parsed markup, a
  // leading text node, the link kept, the href as written.
  assert.deepStrictEqual(plain(p.run(`(function () {
    var div = document.createElement('div');
    div.setAttribute('className', 't');
    div.innerHTML = "  <link/><table></table><a href='/a'>a</a><input type='checkbox'/>";
    var a = div.getElementsByTagName('a')[0];
    div.setAttribute('onfocusin', 't');
    return [div.getElementsByTagName('*').length, div.className !== 't', div.firstChild.nodeType, div.getElementsByTagName('link').length,
      a.getAttribute('href'), div.getAttributeNode('classname').value, div.cloneNode(true).innerHTML === div.innerHTML,
      'onsubmit' in window && 'onchange' in window && !('onfocusin' in window), div.attributes.onfocusin.expando === false,
      div.attributes.length, div.attributes.item(0).name, div.attributes.getNamedItem('onfocusin').value];
  })()`)), [4, true, 3, 1, '/a', 't', true, true, false, 2, 'classname', 't']);
  assert.deepStrictEqual(plain(p.run(`(function () {
    var box = document.createElement('section');
    box.innerHTML = '<b>mid</b>';
    document.body.appendChild(box);
    var mid = box.firstChild;
    mid.insertAdjacentHTML('beforebegin', '<i>1</i>');
    mid.insertAdjacentHTML('afterBegin', '2');
    mid.insertAdjacentHTML('beforeend', '<u>3</u>');
    mid.insertAdjacentHTML('afterend', '<s>4</s>');
    var errors = [];
    try { mid.insertAdjacentHTML('inside', 'x'); } catch (e) { errors.push(e.message); }
    var ran = typeof window.ranFromMarkup;
    box.insertAdjacentHTML('beforeend', '<script>window.ranFromMarkup = true;<\/script>');
    return [box.innerHTML.replace(/<script>.*<\\/script>/, ''), box.outerHTML.slice(0, 12), errors[0], ran, typeof window.ranFromMarkup];
  })()`)), ['<i>1</i><b>2mid<u>3</u></b><s>4</s>', '<section><i>',
    "SyntaxError: Failed to execute 'insertAdjacentHTML' on 'Element': The value provided ('inside') is not one of 'beforeBegin', 'afterBegin', 'beforeEnd', or 'afterEnd'.",
    'undefined', 'undefined']);
  // Script and style content is text, not markup.
  assert.strictEqual(p.run('(function () { var s = document.createElement("script"); s.innerHTML = "if (a<b) x = \'<b>\';"; return s.childNodes.length + " " + s.textContent; })()'),
    "1 if (a<b) x = '<b>';");
});

// Bitmap font descriptions, texture atlases and tile maps are XML read with
// DOMParser; names keep their case there.
test('DOMParser reads XML and HTML, XMLSerializer writes them back', function () {
  const p = pageOf('<body></body>');
  const font = '<?xml version="1.0"?>\n<font>\n  <info face="Arial" size="32"/>\n  <common lineHeight="36" base="29" scaleW="256"/>\n' +
    '  <pages><page id="0" file="font.png"/></pages>\n  <chars count="2">\n    <char id="65" x="0" xadvance="20"/>\n    <char id="66" x="21" xadvance="19"/>\n  </chars>\n</font>';
  assert.deepStrictEqual(plain(p.run(`(function () {
    var doc = new DOMParser().parseFromString(${JSON.stringify(font)}, 'text/xml');
    var chars = doc.getElementsByTagName('char');
    var common = doc.getElementsByTagName('common')[0];
    return [doc.documentElement.nodeName, chars.length, chars[1].getAttribute('id'), common.getAttribute('lineHeight'), common.getAttribute('lineheight'),
      doc.getElementsByTagName('COMMON').length, doc.getElementsByTagName('page')[0].getAttribute('file'), doc.documentElement instanceof HTMLElement,
      doc.getElementsByTagName('parsererror').length];
  })()`)), ['font', 2, '66', '36', null, 0, 'font.png', false, 0]);
  const map = '<map version="1.10" orientation="orthogonal" width="2" height="2"><layer id="1" name="ground"><data encoding="csv">\n1,2,\n3,4\n</data></layer>' +
    '<objectgroup name="o"><object id="1" x="5"><properties><property name="k" value="a&amp;b"/></properties></object></objectgroup>' +
    '<script><![CDATA[a < b]]></script></map>';
  assert.deepStrictEqual(plain(p.run(`(function () {
    var doc = new DOMParser().parseFromString(${JSON.stringify(map)}, 'application/xml');
    var data = doc.querySelector('data');
    return [data.textContent.trim(), doc.querySelector('property').getAttribute('value'), doc.getElementsByTagName('script')[0].textContent,
      doc.documentElement.children.length];
  })()`)), ['1,2,\n3,4', 'a&b', 'a < b', 3]);
  const cases = [
    ['<map a="1"><layer name="x"/><layer name="y">t</layer></map>', '<map a="1"><layer name="x"/><layer name="y">t</layer></map>'],
    ['<a b="&lt;&amp;&quot;">x &gt; y</a>', '<a b="&lt;&amp;&quot;">x &gt; y</a>'],
  ];
  for (const [xml, expected] of cases) {
    assert.strictEqual(p.run('new XMLSerializer().serializeToString(new DOMParser().parseFromString(' + JSON.stringify(xml) + ', "text/xml"))'), expected, xml);
  }
  assert.strictEqual(p.run('new XMLSerializer().serializeToString(document.createElement("div"))'), '<div xmlns="http://www.w3.org/1999/xhtml"></div>');
  assert.deepStrictEqual(plain(p.run(`(function () {
    var doc = new DOMParser().parseFromString('<title>T</title><p id=x>para<script>window.parsedRan = 1;<\/script>', 'text/html');
    var errors = [];
    try { new DOMParser().parseFromString('<a/>', 'text/plain'); } catch (e) { errors.push(e.constructor.name + ': ' + e.message); }
    return [doc.title, doc.body.innerHTML.replace(/<script>.*/, ''), doc.getElementById('x').firstChild.data, typeof window.parsedRan, doc.head.childNodes.length, errors[0]];
  })()`)), ['T', '<p id="x">para', 'para', 'undefined', 1,
    "TypeError: Failed to execute 'parseFromString' on 'DOMParser': The provided value 'text/plain' is not a valid enum value of type DOMParserSupportedType."]);
});

// Reading a page once from start to end: text left open (a quote, a
// comment, a tag, a script) costs no more than text that is closed. The
// reader that scanned ahead for each tag took 11 s for 160 KB; the bound is
// far above the time of one pass on a busy machine.
test('large malformed pages parse in time linear in their length', function () {
  const size = 400 * 1024;
  const fill = function (unit) { return unit.repeat(Math.ceil(size / unit.length)); };
  const pages = [
    ['an unclosed quote', '<div title="' + fill('<p class=a>text ')],
    ['an unclosed comment', '<!-- ' + fill('<div>x</div>')],
    ['unclosed tags', fill('<div a=1 b="2"><span>')],
    ['an unclosed script', '<script>var a = [' + fill('"<div>", ')],
    ['a tag without its end', '<canvas ' + fill('x=1 ')],
  ];
  for (const [what, html] of pages) {
    const started = Date.now();
    const p = pageOf(html);
    const took = Date.now() - started;
    assert.ok(took < 10000, what + ' took ' + took + ' ms');
    assert.strictEqual(p.run('document.body !== null'), true);
  }
  const p = pageOf('<body>' + fill('<i>ok</i>'));
  assert.strictEqual(p.run('document.getElementsByTagName("i").length'), Math.ceil(size / 9));
});

// Older pages write their canvas and scripts while they load.
test('document.write while the page loads puts its markup after the writing script, and its scripts run there', function () {
  const p = pageOf([
    '<body><script>var order = [];',
    'document.write("<canvas id=\'written\'></canvas><script src=\'later.js\'><\\/script>");',
    'document.writeln("<p>text</p>");',
    'order.push("after write");</script>',
    '<div id="rest"></div>',
    '<script>order.push("rest " + (document.getElementById("written").nextElementSibling.id || document.getElementById("written").nextElementSibling.tagName));</script>',
    '</body>',
  ].join('\n'), { 'later.js': 'order.push("later " + !!document.getElementById("written"));' });
  assert.deepStrictEqual(plain(p.run('order')), ['after write', 'later true', 'rest SCRIPT']);
  assert.strictEqual(p.run('document.body.innerHTML.replace(/<script>[^]*?<\\/script>/g, "S").replace(/\\s+/g, "")'),
    'S<canvasid="written"></canvas><scriptsrc="later.js"></script><p>text</p><divid="rest"></div>S');
  p.run('document.write("<b>late</b>")');
  assert.strictEqual(p.run('document.getElementsByTagName("b").length'), 0);
  assert.ok(p.log.some(function (line) { return /document\.write after the page has loaded/.test(line); }), p.log.join('\n'));
});

test('an iframe is named in a warning: its page does not load', function () {
  const p = pageOf('<body><iframe src="other.html"></iframe><script>var frame = document.querySelector("iframe"); var seen = [frame.contentWindow, frame.contentDocument];</script></body>');
  assert.deepStrictEqual(plain(p.run('seen')), [null, null]);
  assert.ok(p.log.some(function (line) { return /<iframe> is not supported/.test(line); }), p.log.join('\n'));
});
