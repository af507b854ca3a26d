// ---------------------------------------------------------------------------
// The interfaces of HTML elements by tag name, as Chromium has them: one
// class each, so that instanceof, constructor names and
// Object.prototype.toString answer as there. Most have no behaviour of their
// own; form controls keep a value, anchors resolve their href.

import { HTMLElement } from './nodes.js';
import { deferred } from '../core/deferred.js';
import { documentBaseURI } from './document.js';

class HTMLInputElement extends HTMLElement {
  constructor(tagName) {
    super(tagName);
    Object.defineProperty(this, '_control', { value: { value: null, checked: null } });
  }
  get type() {
    const type = (this.getAttribute('type') || '').toLowerCase();
    return INPUT_TYPES.indexOf(type) >= 0 ? type : 'text';
  }
  set type(value) { this.setAttribute('type', value); }
  get defaultValue() { return this.getAttribute('value') || ''; }
  set defaultValue(value) { this.setAttribute('value', value); }
  get value() {
    if (this._control.value !== null) return this._control.value;
    const given = this.getAttribute('value');
    if (given !== null) return given;
    return this.type === 'checkbox' || this.type === 'radio' ? 'on' : '';
  }
  set value(value) { this._control.value = value === null ? '' : String(value); }
  get checked() { return this._control.checked !== null ? this._control.checked : this.hasAttribute('checked'); }
  set checked(value) { this._control.checked = !!value; }
  get defaultChecked() { return this.hasAttribute('checked'); }
  get disabled() { return this.hasAttribute('disabled'); }
  set disabled(value) { if (value) this.setAttribute('disabled', ''); else this.removeAttribute('disabled'); }
  get name() { return this.getAttribute('name') || ''; }
  set name(value) { this.setAttribute('name', value); }
  get placeholder() { return this.getAttribute('placeholder') || ''; }
  set placeholder(value) { this.setAttribute('placeholder', value); }
  select() {}
  setSelectionRange() {}
}
const INPUT_TYPES = ['hidden', 'text', 'search', 'tel', 'url', 'email', 'password', 'date', 'month', 'week', 'time', 'datetime-local',
  'number', 'range', 'color', 'checkbox', 'radio', 'file', 'submit', 'image', 'reset', 'button'];

// A text area's value is its text until a script sets it.
class HTMLTextAreaElement extends HTMLElement {
  constructor(tagName) {
    super(tagName);
    Object.defineProperty(this, '_control', { value: { value: null } });
  }
  get defaultValue() { return this.textContent; }
  set defaultValue(value) { this.textContent = value; }
  get value() { return this._control.value !== null ? this._control.value : this.textContent; }
  set value(value) { this._control.value = value === null ? '' : String(value); }
  get type() { return 'textarea'; }
  select() {}
  setSelectionRange() {}
}

class HTMLOptionElement extends HTMLElement {
  get value() { const v = this.getAttribute('value'); return v !== null ? v : this.textContent.trim(); }
  set value(value) { this.setAttribute('value', value); }
  get text() { return this.textContent; }
  set text(value) { this.textContent = value; }
  get selected() { return this.hasAttribute('selected'); }
  set selected(value) { if (value) this.setAttribute('selected', ''); else this.removeAttribute('selected'); }
}

class HTMLSelectElement extends HTMLElement {
  get options() { return this.getElementsByTagName('option'); }
  get selectedIndex() {
    const options = this.options;
    const at = options.findIndex(function (o) { return o.selected; });
    return at >= 0 ? at : options.length ? 0 : -1;
  }
  get value() { const o = this.options[this.selectedIndex]; return o ? o.value : ''; }
  get type() { return this.hasAttribute('multiple') ? 'select-multiple' : 'select-one'; }
}

class HTMLButtonElement extends HTMLElement {
  get type() {
    const type = (this.getAttribute('type') || '').toLowerCase();
    return type === 'reset' || type === 'button' ? type : 'submit';
  }
  set type(value) { this.setAttribute('type', value); }
  get disabled() { return this.hasAttribute('disabled'); }
  set disabled(value) { if (value) this.setAttribute('disabled', ''); else this.removeAttribute('disabled'); }
}

// An anchor's href is the absolute URL, and its parts are those of that URL
// (pages make one to resolve a relative URL).
class HTMLAnchorElement extends HTMLElement {
  get href() {
    const href = this.getAttribute('href');
    if (href === null) return '';
    try { return new (deferred('web').URL)(href, documentBaseURI()).href; } catch (e) { return href; }
  }
  set href(value) { this.setAttribute('href', value); }
  _part(name) {
    const href = this.href;
    if (href === '') return '';
    try { return new (deferred('web').URL)(href)[name]; } catch (e) { return ''; }
  }
  get protocol() { return this._part('protocol') || ':'; }
  get host() { return this._part('host'); }
  get hostname() { return this._part('hostname'); }
  get port() { return this._part('port'); }
  get pathname() { return this._part('pathname'); }
  get search() { return this._part('search'); }
  get hash() { return this._part('hash'); }
  get origin() { return this._part('origin'); }
  toString() { return this.href; }
}

// [interface, tag names] for the interfaces with no behaviour of their own.
const PLAIN_ELEMENT_INTERFACES = [
  ['HTMLDivElement', 'div'], ['HTMLSpanElement', 'span'], ['HTMLParagraphElement', 'p'], ['HTMLHtmlElement', 'html'],
  ['HTMLHeadElement', 'head'], ['HTMLTitleElement', 'title'], ['HTMLMetaElement', 'meta'], ['HTMLLinkElement', 'link'],
  ['HTMLStyleElement', 'style'], ['HTMLBaseElement', 'base'], ['HTMLLabelElement', 'label'], ['HTMLFormElement', 'form'],
  ['HTMLUListElement', 'ul'], ['HTMLOListElement', 'ol'], ['HTMLLIElement', 'li'], ['HTMLDListElement', 'dl'],
  ['HTMLTableElement', 'table'], ['HTMLTableRowElement', 'tr'], ['HTMLTableCellElement', 'td th'],
  ['HTMLTableSectionElement', 'tbody thead tfoot'], ['HTMLTableCaptionElement', 'caption'], ['HTMLTableColElement', 'col colgroup'],
  ['HTMLHeadingElement', 'h1 h2 h3 h4 h5 h6'], ['HTMLBRElement', 'br'], ['HTMLHRElement', 'hr'], ['HTMLPreElement', 'pre listing xmp'],
  ['HTMLIFrameElement', 'iframe'], ['HTMLSourceElement', 'source'], ['HTMLPictureElement', 'picture'], ['HTMLTemplateElement', 'template'],
  ['HTMLOptGroupElement', 'optgroup'], ['HTMLDataListElement', 'datalist'], ['HTMLFieldSetElement', 'fieldset'],
  ['HTMLLegendElement', 'legend'], ['HTMLProgressElement', 'progress'], ['HTMLMeterElement', 'meter'], ['HTMLOutputElement', 'output'],
  ['HTMLQuoteElement', 'blockquote q'], ['HTMLModElement', 'ins del'], ['HTMLTimeElement', 'time'], ['HTMLDataElement', 'data'],
  ['HTMLMapElement', 'map'], ['HTMLAreaElement', 'area'], ['HTMLObjectElement', 'object'], ['HTMLEmbedElement', 'embed'],
  ['HTMLParamElement', 'param'], ['HTMLTrackElement', 'track'], ['HTMLMenuElement', 'menu'], ['HTMLDialogElement', 'dialog'],
  ['HTMLDetailsElement', 'details'], ['HTMLSlotElement', 'slot'], ['HTMLFrameSetElement', 'frameset'], ['HTMLFrameElement', 'frame'],
  ['HTMLDirectoryElement', 'dir'], ['HTMLFontElement', 'font'], ['HTMLMarqueeElement', 'marquee'], ['HTMLUnknownElement', ''],
];

// Tags whose interface is HTMLElement itself; any other tag without a '-'
// is an HTMLUnknownElement.
const HTML_ELEMENT_TAGS = new Set(('abbr address article aside b bdi bdo cite code dd dfn dt em figcaption figure footer header ' +
  'hgroup i kbd main mark nav noscript rp rt ruby s samp search section small strong sub summary sup u var wbr acronym ' +
  'basefont big center nobr noembed noframes plaintext rb rtc strike tt').split(' '));

// Every element interface made here by name, and the class of each tag.
const elementInterfaces = new Map([['HTMLInputElement', HTMLInputElement], ['HTMLTextAreaElement', HTMLTextAreaElement],
  ['HTMLOptionElement', HTMLOptionElement], ['HTMLSelectElement', HTMLSelectElement], ['HTMLButtonElement', HTMLButtonElement],
  ['HTMLAnchorElement', HTMLAnchorElement]]);
const elementClassOfTag = new Map([['input', HTMLInputElement], ['textarea', HTMLTextAreaElement], ['option', HTMLOptionElement],
  ['select', HTMLSelectElement], ['button', HTMLButtonElement], ['a', HTMLAnchorElement]]);
for (const [name, tags] of PLAIN_ELEMENT_INTERFACES) {
  const made = ({ [name]: class extends HTMLElement {} })[name];
  elementInterfaces.set(name, made);
  for (const tag of tags.split(' ')) if (tag) elementClassOfTag.set(tag, made);
}
const HTMLUnknownElement = elementInterfaces.get('HTMLUnknownElement');

// An element of a tag that has no behaviour here (canvas, image, script,
// media and body are made by createElementByName).
function plainElementOfTag(name) {
  const made = elementClassOfTag.get(name);
  if (made) return new made(name);
  return HTML_ELEMENT_TAGS.has(name) || name.indexOf('-') >= 0 || name[0] === '#' ? new HTMLElement(name) : new HTMLUnknownElement(name);
}

export { plainElementOfTag, elementInterfaces };
