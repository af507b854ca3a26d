// ---------------------------------------------------------------------------
// Console: arguments joined and formatted as a browser console does, one line
// handed to the native log per call.

import { rawLog, noop } from './raw.js';
import { performanceNow } from './clock.js';
import { Node } from '../dom/nodes.js';

function inspect(value, depth, seen) {
  if (value === null) return 'null';
  switch (typeof value) {
    case 'undefined': return 'undefined';
    case 'string': return depth === 0 ? value : "'" + value.replace(/\\/g, '\\\\').replace(/'/g, "\\'").replace(/\n/g, '\\n') + "'";
    case 'number': return Object.is(value, -0) ? '-0' : String(value);
    case 'bigint': return String(value) + 'n';
    case 'boolean': return String(value);
    case 'symbol': return value.toString();
    case 'function': return 'ƒ ' + (value.name || '(anonymous)') + '()';
  }
  if (value instanceof Error) {
    const head = String(value.name) + (value.message ? ': ' + value.message : '');
    const stack = typeof value.stack === 'string' ? value.stack : '';
    return stack.indexOf(head) === 0 ? stack : head;
  }
  if (seen.indexOf(value) >= 0) return '[Circular]';
  if (depth > 2) return Array.isArray(value) ? '[…]' : '{…}';
  seen = seen.concat([value]);
  try {
    if (Array.isArray(value)) {
      const parts = [];
      const shown = Math.min(value.length, 100);
      for (let i = 0; i < shown; i++) parts.push(i in value ? inspect(value[i], depth + 1, seen) : 'empty');
      if (value.length > shown) parts.push('… ' + (value.length - shown) + ' more');
      return (depth === 0 && value.length > 1 ? '(' + value.length + ') ' : '') + '[' + parts.join(', ') + ']';
    }
    if (ArrayBuffer.isView(value) && !(value instanceof DataView)) {
      const parts = [];
      const shown = Math.min(value.length, 100);
      for (let i = 0; i < shown; i++) parts.push(inspect(value[i], depth + 1, seen));
      if (value.length > shown) parts.push('… ' + (value.length - shown) + ' more');
      return value.constructor.name + '(' + value.length + ') [' + parts.join(', ') + ']';
    }
    if (value instanceof ArrayBuffer) return 'ArrayBuffer(' + value.byteLength + ')';
    if (value instanceof Map) {
      const parts = [];
      for (const [k, v] of value) parts.push(inspect(k, depth + 1, seen) + ' => ' + inspect(v, depth + 1, seen));
      return 'Map(' + value.size + ') {' + parts.join(', ') + '}';
    }
    if (value instanceof Set) {
      const parts = [];
      for (const v of value) parts.push(inspect(v, depth + 1, seen));
      return 'Set(' + value.size + ') {' + parts.join(', ') + '}';
    }
    if (value instanceof Date) return isNaN(value.getTime()) ? 'Invalid Date' : value.toISOString();
    if (value instanceof RegExp) return String(value);
    if (typeof Node === 'function' && value instanceof Node && typeof value.nodeName === 'string') {
      return '<' + value.nodeName.toLowerCase() + (value.id ? ' id="' + value.id + '"' : '') + '>';
    }
    const parts = [];
    const keys = Object.keys(value);
    for (const key of keys.slice(0, 100)) {
      let shownValue;
      try { shownValue = inspect(value[key], depth + 1, seen); } catch (e) { shownValue = '(…)'; }
      parts.push((/^[A-Za-z_$][\w$]*$/.test(key) ? key : "'" + key + "'") + ': ' + shownValue);
    }
    if (keys.length > 100) parts.push('…');
    const ctor = value.constructor;
    const prefix = ctor && typeof ctor === 'function' && ctor !== Object && ctor.name ? ctor.name + ' ' : '';
    return prefix + '{' + parts.join(', ') + '}';
  } catch (e) {
    return '[object]';
  }
}

function formatConsoleArguments(args) {
  const out = [];
  let rest = 0;
  if (typeof args[0] === 'string' && args.length > 1 && args[0].indexOf('%') >= 0) {
    let next = 1;
    const text = args[0].replace(/%([sdifoOc%])/g, function (match, code) {
      if (code === '%') return '%';
      if (next >= args.length) return match;
      const arg = args[next++];
      switch (code) {
        case 's': return typeof arg === 'string' ? arg : inspect(arg, 1, []);
        case 'd': case 'i': {
          if (typeof arg === 'symbol') return 'NaN';
          const n = Number(arg);
          return String(isNaN(n) ? NaN : Math.trunc(n));
        }
        case 'f': return typeof arg === 'symbol' ? 'NaN' : String(Number(arg));
        case 'o': case 'O': return inspect(arg, 1, []);
        case 'c': return '';
      }
      return match;
    });
    out.push(text);
    rest = next;
  } else if (args.length > 0) {
    out.push(inspect(args[0], 0, []));
    rest = 1;
  }
  for (let i = rest; i < args.length; i++) out.push(inspect(args[i], 0, []));
  return out.join(' ');
}

const consoleState = { indent: '', counts: new Map(), timers: new Map() };

function consoleWrite(prefix, args) {
  let text = formatConsoleArguments(args);
  if (consoleState.indent) text = consoleState.indent + text.replace(/\n/g, '\n' + consoleState.indent);
  rawLog(prefix + text);
}

const pageConsole = {
  log: function () { consoleWrite('', arguments); },
  info: function () { consoleWrite('', arguments); },
  debug: function () { consoleWrite('', arguments); },
  warn: function () { consoleWrite('warning: ', arguments); },
  error: function () { consoleWrite('error: ', arguments); },
  trace: function () {
    const stack = String(new Error().stack || '').split('\n').slice(2).join('\n');
    consoleWrite('', Array.prototype.concat.apply([], [Array.from(arguments), ['\n' + stack]]));
  },
  dir: function (value) { consoleWrite('', [inspect(value, 1, [])]); },
  dirxml: function () { consoleWrite('', arguments); },
  table: function () { consoleWrite('', arguments); },
  assert: function (condition) {
    if (condition) return;
    const rest = Array.prototype.slice.call(arguments, 1);
    if (typeof rest[0] === 'string') rest[0] = 'Assertion failed: ' + rest[0];
    else rest.unshift('Assertion failed');
    consoleWrite('error: ', rest);
  },
  group: function () { if (arguments.length) consoleWrite('', arguments); consoleState.indent += '  '; },
  groupCollapsed: function () { if (arguments.length) consoleWrite('', arguments); consoleState.indent += '  '; },
  groupEnd: function () { consoleState.indent = consoleState.indent.slice(2); },
  count: function (label) {
    label = label === undefined ? 'default' : String(label);
    const n = (consoleState.counts.get(label) || 0) + 1;
    consoleState.counts.set(label, n);
    consoleWrite('', [label + ': ' + n]);
  },
  countReset: function (label) { consoleState.counts.delete(label === undefined ? 'default' : String(label)); },
  time: function (label) { consoleState.timers.set(label === undefined ? 'default' : String(label), performanceNow()); },
  timeLog: function (label) {
    label = label === undefined ? 'default' : String(label);
    const start = consoleState.timers.get(label);
    if (start === undefined) return pageConsole.warn("Timer '" + label + "' does not exist");
    consoleWrite('', [label + ': ' + (performanceNow() - start) + ' ms'].concat(Array.prototype.slice.call(arguments, 1)));
  },
  timeEnd: function (label) {
    label = label === undefined ? 'default' : String(label);
    const start = consoleState.timers.get(label);
    if (start === undefined) return pageConsole.warn("Timer '" + label + "' does not exist");
    consoleState.timers.delete(label);
    consoleWrite('', [label + ': ' + (performanceNow() - start) + ' ms']);
  },
  clear: noop,
  profile: noop,
  profileEnd: noop,
  timeStamp: noop,
};

// Messages the bootstrap itself writes, once each.
const warnedOnce = new Set();
function warnOnce(text) {
  if (warnedOnce.has(text)) return;
  warnedOnce.add(text);
  rawLog('vornix.js: ' + text);
}

// A note of the runtime's that the player shows only when asked (--verbose).
function noteOnce(text) {
  if (warnedOnce.has(text)) return;
  warnedOnce.add(text);
  rawLog('vornix.js: note: ' + text);
}

export { formatConsoleArguments, pageConsole, warnOnce, noteOnce };
