// ---------------------------------------------------------------------------
// URLSearchParams and URL.

import { PAGE_ORIGIN, documentPath, normalizePath } from './assets.js';
import { domTypeError } from '../core/errors.js';
import { createObjectURL, revokeObjectURL } from './binary.js';

class URLSearchParams {
  constructor(init) {
    Object.defineProperty(this, '_pairs', { value: [], writable: true });
    if (typeof init === 'string') {
      for (const part of init.replace(/^\?/, '').split('&')) {
        if (!part) continue;
        const at = part.indexOf('=');
        const decode = function (t) { try { return decodeURIComponent(t.replace(/\+/g, ' ')); } catch (e) { return t; } };
        this._pairs.push(at < 0 ? [decode(part), ''] : [decode(part.slice(0, at)), decode(part.slice(at + 1))]);
      }
    } else if (init && typeof init === 'object') {
      for (const key of Object.keys(init)) this._pairs.push([key, String(init[key])]);
    }
  }
  get(name) { const pair = this._pairs.find(function (p) { return p[0] === String(name); }); return pair ? pair[1] : null; }
  getAll(name) { return this._pairs.filter(function (p) { return p[0] === String(name); }).map(function (p) { return p[1]; }); }
  has(name) { return this._pairs.some(function (p) { return p[0] === String(name); }); }
  append(name, value) { this._pairs.push([String(name), String(value)]); }
  set(name, value) { this.delete(name); this.append(name, value); }
  delete(name) { this._pairs = this._pairs.filter(function (p) { return p[0] !== String(name); }); }
  forEach(callback) { for (const p of this._pairs) callback(p[1], p[0], this); }
  keys() { return this._pairs.map(function (p) { return p[0]; })[Symbol.iterator](); }
  values() { return this._pairs.map(function (p) { return p[1]; })[Symbol.iterator](); }
  entries() { return this._pairs.map(function (p) { return [p[0], p[1]]; })[Symbol.iterator](); }
  [Symbol.iterator]() { return this.entries(); }
  toString() {
    const encode = function (t) { return encodeURIComponent(t).replace(/%20/g, '+'); };
    return this._pairs.map(function (p) { return encode(p[0]) + '=' + encode(p[1]); }).join('&');
  }
}

// URLs of the hierarchical schemes, enough to resolve and take apart the
// addresses a game uses; relative ones resolve against the base, or the page.
class URL {
  constructor(url, base) {
    url = String(url);
    let absolute = /^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(url) ? url : null;
    if (absolute === null) {
      const root = base === undefined ? PAGE_ORIGIN + documentPath : new URL(base).href;
      const m = /^([a-zA-Z][a-zA-Z0-9+.-]*:)(\/\/[^\/?#]*)?([^?#]*)/.exec(root);
      if (!m) throw domTypeError('URL', null, 'Invalid URL');
      if (url.indexOf('//') === 0) absolute = m[1] + url;
      else if (url[0] === '/') absolute = m[1] + (m[2] || '') + url;
      else if (url[0] === '?') absolute = m[1] + (m[2] || '') + m[3] + url;
      else if (url[0] === '#') absolute = root.replace(/#.*$/, '') + url;
      else absolute = m[1] + (m[2] || '') + m[3].slice(0, m[3].lastIndexOf('/') + 1) + url;
    }
    // The host: a name, or an IPv6 address in brackets (http://[::1]:8080/).
    const parts = /^([a-zA-Z][a-zA-Z0-9+.-]*:)(?:\/\/([^\/?#@]*@)?(\[[0-9a-fA-F:.]*\]|[^\/?#:]*)(?::(\d*))?)?([^?#]*)(\?[^#]*)?(#.*)?$/.exec(absolute);
    if (!parts) throw domTypeError('URL', null, 'Invalid URL');
    this.protocol = parts[1].toLowerCase();
    this.username = '';
    this.password = '';
    this.hostname = (parts[3] || '').toLowerCase();
    this.port = parts[4] || '';
    const hierarchical = absolute.slice(parts[1].length, parts[1].length + 2) === '//';
    this.pathname = hierarchical ? normalizePath(parts[5] || '/') + ((parts[5] || '').slice(-1) === '/' && parts[5].length > 1 ? '/' : '') : parts[5];
    if (hierarchical && this.pathname === '//') this.pathname = '/';
    this.hash = parts[7] && parts[7] !== '#' ? parts[7] : '';
    this.searchParams = new URLSearchParams(parts[6] || '');
    Object.defineProperty(this, '_search', { value: parts[6] && parts[6] !== '?' ? parts[6] : '', writable: true });
    Object.defineProperty(this, '_hierarchical', { value: hierarchical });
  }
  get search() { return this._search; }
  set search(value) { value = String(value); this._search = value && value[0] !== '?' ? '?' + value : value; this.searchParams = new URLSearchParams(value); }
  get host() { return this.hostname + (this.port ? ':' + this.port : ''); }
  get origin() { return this._hierarchical ? this.protocol + '//' + this.host : 'null'; }
  get href() { return this.protocol + (this._hierarchical ? '//' + this.host : '') + this.pathname + this.search + this.hash; }
  toString() { return this.href; }
  toJSON() { return this.href; }
  static createObjectURL(blob) { return createObjectURL(blob); }
  static revokeObjectURL(url) { revokeObjectURL(url); }
}

export { URL, URLSearchParams };
