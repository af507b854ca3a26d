// ---------------------------------------------------------------------------
// FormData, and its bytes as a request body (multipart/form-data).

import { argumentsRequired, domTypeError, notOfType } from '../core/errors.js';
import { Blob, File } from './binary.js';
import { utf8Encode } from './encoding.js';

class FormData {
  constructor(form) {
    if (form !== undefined) throw domTypeError('FormData', null, notOfType(1, 'HTMLFormElement'));
    Object.defineProperty(this, '_entries', { value: [], writable: true });
  }
  append(name, value, filename) {
    if (arguments.length < 2) throw domTypeError('FormData', 'append', argumentsRequired(2, arguments.length));
    this._entries.push(formEntry(name, value, filename, arguments.length));
  }
  set(name, value, filename) {
    if (arguments.length < 2) throw domTypeError('FormData', 'set', argumentsRequired(2, arguments.length));
    const entry = formEntry(name, value, filename, arguments.length);
    const at = this._entries.findIndex(function (e) { return e[0] === entry[0]; });
    if (at < 0) { this._entries.push(entry); return; }
    this._entries = this._entries.filter(function (e, i) { return e[0] !== entry[0] || i === at; });
    this._entries[at] = entry;
  }
  get(name) { const e = this._entries.find(function (e) { return e[0] === String(name); }); return e ? e[1] : null; }
  getAll(name) { return this._entries.filter(function (e) { return e[0] === String(name); }).map(function (e) { return e[1]; }); }
  has(name) { return this._entries.some(function (e) { return e[0] === String(name); }); }
  delete(name) { this._entries = this._entries.filter(function (e) { return e[0] !== String(name); }); }
  forEach(callback, thisArg) { for (const e of this._entries.slice()) callback.call(thisArg, e[1], e[0], this); }
  entries() { return this._entries.map(function (e) { return [e[0], e[1]]; })[Symbol.iterator](); }
  keys() { return this._entries.map(function (e) { return e[0]; })[Symbol.iterator](); }
  values() { return this._entries.map(function (e) { return e[1]; })[Symbol.iterator](); }
  [Symbol.iterator]() { return this.entries(); }
}

// An entry as [name, value]: a text, or a File (a blob gets the name "blob").
function formEntry(name, value, filename, count) {
  name = String(name);
  if (value instanceof Blob) {
    const fileName = count > 2 ? String(filename) : value instanceof File ? value.name : 'blob';
    if (!(value instanceof File) || count > 2) value = new File([value], fileName, { type: value.type });
    return [name, value];
  }
  return [name, String(value)];
}

// The bytes of a FormData as multipart/form-data, and the content type that
// names its boundary.
function multipartBody(form) {
  let boundary = '----VornixFormBoundary';
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
  for (let i = 0; i < 16; i++) boundary += alphabet[Math.floor(Math.random() * alphabet.length)];
  const escapeName = function (text) {
    return text.replace(/\r\n|\r|\n/g, '\r\n').replace(/\n/g, '%0A').replace(/\r/g, '%0D').replace(/"/g, '%22');
  };
  const parts = [];
  for (const entry of form._entries) {
    let head = '--' + boundary + '\r\nContent-Disposition: form-data; name="' + escapeName(entry[0]) + '"';
    if (entry[1] instanceof Blob) {
      head += '; filename="' + escapeName(entry[1].name) + '"\r\nContent-Type: ' + (entry[1].type || 'application/octet-stream');
      parts.push(utf8Encode(head + '\r\n\r\n'), entry[1]._bytes, utf8Encode('\r\n'));
    } else {
      parts.push(utf8Encode(head + '\r\n\r\n' + entry[1].replace(/\r\n|\r|\n/g, '\r\n') + '\r\n'));
    }
  }
  parts.push(utf8Encode('--' + boundary + '--\r\n'));
  let size = 0;
  for (const p of parts) size += p.length;
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const p of parts) { bytes.set(p, at); at += p.length; }
  return { bytes: bytes, type: 'multipart/form-data; boundary=' + boundary };
}

export { FormData, multipartBody };
