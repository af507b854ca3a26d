// The page's interface objects: prototype chains and constructors as in
// Chromium, element interfaces by tag, form controls and anchors, and the
// observers of mutations and intersections.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

function page() {
  const p = createPage({ files: { 'index.js': `
    function chainOf(value) {
      var names = [];
      for (var p = Object.getPrototypeOf(value); p; p = Object.getPrototypeOf(p)) {
        names.push(Object.prototype.hasOwnProperty.call(p, 'constructor') ? p.constructor.name : p[Symbol.toStringTag]);
      }
      return names.join(' > ');
    }
  ` } });
  p.boot();
  return p;
}

test('prototype chains and Object.prototype.toString are as in Chromium', function () {
  const p = page();
  const cases = [
    ['window', 'Window > WindowProperties > EventTarget > Object', '[object Window]'],
    ['document', 'HTMLDocument > Document > Node > EventTarget > Object', '[object HTMLDocument]'],
    ['document.body', 'HTMLBodyElement > HTMLElement > Element > Node > EventTarget > Object', '[object HTMLBodyElement]'],
    ['document.head', 'HTMLHeadElement > HTMLElement > Element > Node > EventTarget > Object', '[object HTMLHeadElement]'],
    ['document.createElement("DIV")', 'HTMLDivElement > HTMLElement > Element > Node > EventTarget > Object', '[object HTMLDivElement]'],
    ['document.createElement("canvas")', 'HTMLCanvasElement > HTMLElement > Element > Node > EventTarget > Object', '[object HTMLCanvasElement]'],
    ['document.createElement("a")', 'HTMLAnchorElement > HTMLElement > Element > Node > EventTarget > Object', 'http://localhost/'],
    ['document.createElement("h3")', 'HTMLHeadingElement > HTMLElement > Element > Node > EventTarget > Object', '[object HTMLHeadingElement]'],
    ['document.createElement("section")', 'HTMLElement > Element > Node > EventTarget > Object', '[object HTMLElement]'],
    ['document.createElement("my-widget")', 'HTMLElement > Element > Node > EventTarget > Object', '[object HTMLElement]'],
    ['document.createElement("blink")', 'HTMLUnknownElement > HTMLElement > Element > Node > EventTarget > Object', '[object HTMLUnknownElement]'],
    ['document.createTextNode("t")', 'Text > CharacterData > Node > EventTarget > Object', '[object Text]'],
    ['document.createComment("c")', 'Comment > CharacterData > Node > EventTarget > Object', '[object Comment]'],
    ['new DOMParser().parseFromString("<a/>", "text/xml")', 'Document > Node > EventTarget > Object', '[object Document]'],
    ['new DOMParser().parseFromString("<a/>", "text/xml").documentElement', 'Element > Node > EventTarget > Object', '[object Element]'],
    ['document.implementation.createHTMLDocument("t")', 'HTMLDocument > Document > Node > EventTarget > Object', '[object HTMLDocument]'],
  ];
  for (const [expression, chain, tag] of cases) {
    assert.strictEqual(p.run('chainOf(' + expression + ')'), chain, expression);
    assert.strictEqual(p.run('String(Object.prototype.toString.call(' + expression + '))'), expression.indexOf('"a"') >= 0 ? '[object HTMLAnchorElement]' : tag, expression);
  }
  assert.deepStrictEqual(plain(p.run('[window instanceof Window, window instanceof EventTarget, document instanceof HTMLDocument, ' +
    'document.body instanceof HTMLElement, Object.getPrototypeOf(HTMLDivElement) === HTMLElement, document.body.constructor === HTMLBodyElement]')),
  [true, true, true, true, true, true]);
});

test('createElementNS makes HTML elements in the HTML namespace, and elements that keep their names in others', function () {
  const p = page();
  assert.deepStrictEqual(plain(p.run(`(function () {
    var canvas = document.createElementNS('http://www.w3.org/1999/xhtml', 'canvas');
    var svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg:foreignObject');
    svg.setAttribute('viewBox', '0 0 1 1');
    return [canvas instanceof HTMLCanvasElement, canvas.tagName, svg.tagName, svg.localName, svg.namespaceURI, svg.getAttribute('viewBox'),
      svg instanceof HTMLElement, svg instanceof Element];
  })()`)), [true, 'CANVAS', 'svg:foreignObject', 'foreignObject', 'http://www.w3.org/2000/svg', '0 0 1 1', false, true]);
});

test('interfaces that cannot be constructed say so; Document, Text and Comment can', function () {
  const p = page();
  for (const name of ['Window', 'Node', 'Element', 'HTMLElement', 'HTMLDocument', 'CharacterData', 'HTMLDivElement']) {
    assert.strictEqual(p.run('(function () { try { new ' + name + '(); return "made"; } catch (e) { return e.constructor.name + ": " + e.message; } })()'),
      'TypeError: Illegal constructor', name);
  }
  assert.deepStrictEqual(plain(p.run('[new Document().nodeType, new Text("a").data, new Comment("c").nodeType, new Text("ab").length]')), [9, 'a', 8, 2]);
});

test('form controls keep a value; anchors resolve their href and give its parts', function () {
  const p = page();
  const cases = [
    ['(function () { var i = document.createElement("input"); i.type = "checkbox"; return i.value + " " + i.checked + " " + i.type; })()', 'on false checkbox'],
    ['(function () { var i = document.createElement("input"); i.setAttribute("value", "a"); i.value = "b"; return i.value + " " + i.getAttribute("value") + " " + i.type; })()', 'b a text'],
    ['(function () { var t = document.createElement("textarea"); t.textContent = "x"; var before = t.value; t.value = "y"; return before + t.value + t.textContent; })()', 'xyx'],
    ['(function () { var s = document.createElement("select"); s.innerHTML = "<option>a</option><option value=2 selected>b</option>"; return s.value + " " + s.selectedIndex; })()', '2 1'],
    ['(function () { var a = document.createElement("a"); a.href = "art/x.png?v=1#f"; return [a.href, a.pathname, a.search, a.hash, a.host].join(" "); })()',
      'http://localhost/art/x.png?v=1#f /art/x.png ?v=1 #f localhost'],
    ['(function () { var a = document.createElement("a"); a.href = "https://example.com:8080/p"; return a.hostname + " " + a.port + " " + a.protocol; })()', 'example.com 8080 https:'],
  ];
  for (const [expression, expected] of cases) assert.strictEqual(p.run(expression), expected, expression);
});

// Libraries build nodes in fragments and move them with the newer calls.
test('fragments give their children; the child and parent calls, innerText and dataset work as in Chromium', function () {
  const p = page();
  const cases = [
    ['(function () { var f = document.createDocumentFragment(); f.append("a", document.createElement("b"), "c"); var d = document.createElement("div"); ' +
      'd.appendChild(f); return d.innerHTML + " " + f.childNodes.length + " " + (f instanceof DocumentFragment) + " " + f.nodeType; })()', 'a<b></b>c 0 true 11'],
    ['(function () { var d = document.createElement("div"); d.innerHTML = "<i></i><b></b>"; var b = d.lastChild; b.before("x", "y"); b.after(document.createElement("u")); ' +
      'd.firstChild.replaceWith("z"); return d.innerHTML + " " + b.previousElementSibling + " " + b.nextElementSibling.tagName; })()', 'zxy<b></b><u></u> null U'],
    ['(function () { var d = document.createElement("div"); d.innerHTML = "<p>1</p><p>2</p>"; d.replaceChildren("only"); d.prepend(document.createElement("hr")); ' +
      'return d.innerHTML + " " + d.childElementCount; })()', '<hr>only 1'],
    ['(function () { var d = document.createElement("div"); d.appendChild(new Text("a")); d.appendChild(new Text("")); d.appendChild(new Text("b")); ' +
      'd.normalize(); return d.childNodes.length + d.firstChild.data; })()', '1ab'],
    ['(function () { var d = document.createElement("div"); d.innerHTML = "<p><i></i></p><b></b>"; var i = d.querySelector("i"), b = d.querySelector("b"); ' +
      'return [i.compareDocumentPosition(b), b.compareDocumentPosition(i), d.compareDocumentPosition(i), i.compareDocumentPosition(d)].join(" "); })()', '4 2 20 10'],
    ['(function () { var d = document.createElement("div"); d.innerText = "one\\ntwo"; var detached = d.innerText; document.body.appendChild(d); return d.innerHTML + " " + detached + " " + JSON.stringify(d.innerText); })()', 'one<br>two onetwo "one\\ntwo"'],
    ['(function () { var d = document.createElement("div"); d.dataset.levelName = "cave"; d.setAttribute("data-x", "1"); ' +
      'return d.getAttribute("data-level-name") + " " + d.dataset.x + " " + Object.keys(d.dataset).join(",") + " " + ("missing" in d.dataset); })()', 'cave 1 levelName,x false'],
    ['(function () { var d = document.createElement("div"); var t = [d.toggleAttribute("hidden"), d.hasAttribute("hidden"), d.toggleAttribute("hidden", true), d.hasAttributes()]; ' +
      'd.toggleAttribute("hidden"); return t.concat(d.hasAttributes()).join(" "); })()', 'true true true true false'],
  ];
  for (const [expression, expected] of cases) assert.strictEqual(p.run(expression), expected, expression);
});

test('MutationObserver delivers child, attribute and text changes in a microtask, as observed', async function () {
  const p = page();
  p.run(`
    var seen = [];
    var root = document.createElement('div');
    document.body.appendChild(root);
    var deep = new MutationObserver(function (records, observer) {
      seen.push('deep ' + records.map(function (r) {
        return r.type + ':' + (r.attributeName || '') + ':' + (r.oldValue === null ? '-' : r.oldValue) + ':' + r.addedNodes.length + r.removedNodes.length;
      }).join(','));
    });
    deep.observe(root, { childList: true, subtree: true, attributeOldValue: true, characterData: true, attributeFilter: ['class'] });
    var shallow = new MutationObserver(function (records) { seen.push('shallow ' + records.length); });
    shallow.observe(root, { childList: true });
    var child = document.createElement('span');
    root.appendChild(child);
    child.className = 'a';
    child.className = 'b';
    child.id = 'not in the filter';
    var text = child.appendChild(document.createTextNode('x'));
    text.data = 'y';
    root.removeChild(child);
    seen.push('sync ' + seen.length);
  `);
  await new Promise(function (resolve) { setImmediate(resolve); });
  assert.deepStrictEqual(plain(p.run('seen')), ['sync 0',
    'deep childList::-:10,attributes:class:-:00,attributes:class:a:00,childList::-:10,characterData::-:00,childList::-:01', 'shallow 2']);
  p.run(`
    root.appendChild(document.createElement('b'));
    var taken = deep.takeRecords().length;
    shallow.disconnect();
    root.appendChild(document.createElement('i'));
    deep.disconnect();
    root.appendChild(document.createElement('u'));
    var errors = [];
    try { deep.observe(root, {}); } catch (e) { errors.push(e.message); }
    try { deep.observe(root, { attributes: false, attributeOldValue: true }); } catch (e) { errors.push(e.message); }
  `);
  await new Promise(function (resolve) { setImmediate(resolve); });
  assert.deepStrictEqual(plain(p.run('[taken, seen.length]')), [1, 3]);
  assert.deepStrictEqual(plain(p.run('errors')), [
    "Failed to execute 'observe' on 'MutationObserver': The options object must set at least one of 'attributes', 'characterData', or 'childList' to true.",
    "Failed to execute 'observe' on 'MutationObserver': The options object may only set 'attributeOldValue' to true when 'attributes' is true or not present.",
  ]);
});

test('IntersectionObserver reports elements in the document as intersecting, after the frame', function () {
  const p = page();
  p.run(`
    var reports = [];
    var inside = document.body.appendChild(document.createElement('canvas'));
    var outside = document.createElement('canvas');
    var observer = new IntersectionObserver(function (entries) {
      reports.push(entries.map(function (e) { return (e.target === inside ? 'inside ' : 'outside ') + e.isIntersecting + ' ' + e.intersectionRatio; }).join(', '));
    }, { threshold: [0.5, 0] });
    observer.observe(inside);
    observer.observe(outside);
    var thresholds = observer.thresholds.join(' ');
  `);
  assert.deepStrictEqual(plain(p.run('reports')), []);
  p.frame();
  p.frame();
  p.run('document.body.appendChild(outside)');
  p.frame();
  assert.deepStrictEqual(plain(p.run('reports')), ['inside true 1, outside false 0', 'outside true 1']);
  assert.strictEqual(p.run('thresholds'), '0 0.5');
});
