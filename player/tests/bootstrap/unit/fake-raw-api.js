// A stand-in for the library's raw namespaces, for unit tests of the
// bootstrap script only: it records every _gl call, keeps the few GL facts
// the script asks about (errors, locations, link status, image sizes), and
// runs scripts with node's vm module. End-to-end tests use the real library.
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');

// The script the sources in player/sys/src/ make, so that a change there is
// tested before vornix.js is built again (bootstrap_built checks that the
// shipped file is the same).
const BOOTSTRAP_TEXT = require('../../../../tools/build-bootstrap.js').build().text;

const GLES = {
  NO_ERROR: 0, INVALID_ENUM: 0x500, INVALID_VALUE: 0x501, INVALID_OPERATION: 0x502,
  COMPILE_STATUS: 0x8b81, LINK_STATUS: 0x8b82, ACTIVE_UNIFORMS: 0x8b86, ACTIVE_ATTRIBUTES: 0x8b89, ACTIVE_UNIFORM_BLOCKS: 0x8a36, VALIDATE_STATUS: 0x8b83,
  FRAMEBUFFER_COMPLETE: 0x8cd5, TEXTURE0: 0x84c0, FLOAT: 0x1406, HALF_FLOAT_OES: 0x8d61, SRGB_ALPHA_EXT: 0x8c42,
};

// The library's registration list: every namespace and its native functions,
// read from the list the library itself is built from, so the fake has the
// members the library has. Native extensions are marked; those registered
// only under a condition carry its name.
const REGISTRATION_LIST = path.resolve(__dirname, '..', '..', '..', '..', 'lib', 'script', 'namespaces.def');

function readRegistration() {
  const namespaces = new Map([['global', []]]);
  const byStem = new Map([['global', 'global']]);
  let extension = null;
  const add = function (stem, name) {
    const owner = byStem.get(stem);
    if (!owner) throw new Error('namespaces.def: no namespace of stem ' + stem);
    namespaces.get(owner).push({ name: name, extension: extension !== null, condition: extension });
  };
  const rows = {
    NAMESPACE: function (name, stem) { byStem.set(stem, name); namespaces.set(name, []); },
    GLOBAL: function (name) { add('global', name); },
    MEMBER: function (stem, name) { add(stem, name); },
    GL: function (name) { add('gl', name); },
    GL_UNDERSCORED: function (name) { add('gl', '_' + name); },
    GL_FAST: function (name) { add('gl', name); },
    PASS: function (name) { add('gl', name); },
    PASS_IF: function (name) { add('gl', name); },
    UNIFORMV: function (name) { add('gl', name); },
    CONSTANTS: function () {},
    EXTENSIONS: function (condition) { extension = condition; },
  };
  for (const line of fs.readFileSync(REGISTRATION_LIST, 'utf8').split('\n')) {
    const row = /^VX_(\w+)\((.*)\)\s*$/.exec(line);
    if (!row) continue;
    if (!rows[row[1]]) throw new Error('namespaces.def: a row of unknown kind: ' + line);
    rows[row[1]].apply(null, row[2].split(',').map(function (field) { return field.trim(); }));
  }
  return namespaces;
}
const REGISTRATION = readRegistration();

// Options: files (asset name → text), binaries (asset name → bytes),
// without (names of _utils members the library lacks),
// images (asset name → [w, h]), pixel (what readPixels reads), withoutSound,
// uniforms / attributes (name → location, for every program), limits.
function createPage(options) {
  options = options || {};
  const calls = [];
  const rejections = [];
  const errors = [];
  const log = [];
  const store = options.store || new Map();
  const limits = Object.assign({ attribs: 16, units: 32, textureSize: 4096, renderbufferSize: 4096 }, options.limits);
  const uniforms = new Map(Object.entries(options.uniforms || {}));
  const attributes = new Map(Object.entries(options.attributes || {}));
  const linkFails = new Set();
  const sources = new Map();
  let nextName = 1;
  let now = 1000;
  let context;

  // Every member of the list: _gl functions record their calls, the others
  // do nothing until given an answer below. Extensions are not enumerable,
  // as in the library; those under a condition come when options.conditions
  // names it.
  const conditions = options.conditions || {};
  const raw = {};
  for (const [owner, members] of REGISTRATION) {
    const object = owner === 'global' ? raw : (raw[owner] = {});
    for (const member of members) {
      if (member.condition !== null && member.condition !== 'always' && !conditions[member.condition]) continue;
      const name = member.name;
      const stub = owner === '_gl' ? function () { calls.push([name].concat(Array.from(arguments))); } : function () {};
      Object.defineProperty(object, name, { value: stub, writable: true, configurable: true, enumerable: !member.extension });
    }
  }
  // Answers replace the stubs; a member the library does not have is a fault of the fake.
  const answer = function (object, name, fn) {
    if (!Object.prototype.hasOwnProperty.call(object, name)) throw new Error('fake raw API: the library has no member ' + name);
    object[name] = fn;
  };
  const gl = raw._gl;
  const record = function (name, fn) {
    answer(gl, name, function () { calls.push([name].concat(Array.from(arguments))); return fn.apply(null, arguments); });
  };
  for (const kind of ['createBuffer', 'createTexture', 'createFramebuffer', 'createRenderbuffer', 'createProgram']) {
    record(kind, function () { return nextName++; });
  }
  record('createShader', function () { return nextName++; });
  record('shaderSource', function (shader, source) { sources.set(shader, String(source)); });
  record('getError', function () { return errors.length ? errors.shift() : 0; });
  record('getShaderParameter', function (shader, pname) {
    if (pname !== GLES.COMPILE_STATUS) return 0;
    const source = sources.get(shader) || '';
    return /#extension GL_EXT_shader_texture_lod/.test(source) ? 0 : 1;
  });
  record('getProgramParameter', function (program, pname) {
    if (pname === GLES.LINK_STATUS) return linkFails.has(program) ? 0 : 1;
    if (pname === GLES.ACTIVE_UNIFORMS) return options.activeUniforms ? options.activeUniforms.length : uniforms.size;
    if (pname === GLES.ACTIVE_ATTRIBUTES && options.activeAttributes) return options.activeAttributes.length;
    if (pname === GLES.ACTIVE_UNIFORM_BLOCKS) return (options.uniformBlocks || []).length;
    return 1;
  });
  record('getShaderInfoLog', function () { return ''; });
  record('getProgramInfoLog', function () { return ''; });
  record('getUniformLocation', function (program, name) {
    name = String(name);
    if (uniforms.has(name)) return uniforms.get(name);
    const base = /^(.*)\[0\]$/.exec(name);
    if (base && uniforms.has(base[1])) return uniforms.get(base[1]);
    return uniforms.has(name + '[0]') ? uniforms.get(name + '[0]') : -1;
  });
  record('getAttribLocation', function (program, name) { return attributes.has(name) ? attributes.get(name) : -1; });
  record('checkFramebufferStatus', function () { return GLES.FRAMEBUFFER_COMPLETE; });
  record('isBuffer', function () { return true; });
  record('isTexture', function () { return true; });
  record('isFramebuffer', function () { return true; });
  record('isRenderbuffer', function () { return true; });
  record('isProgram', function () { return true; });
  record('isShader', function () { return true; });
  record('isEnabled', function () { return false; });
  record('vertexAttrib4f', function (index) { if (index >= limits.attribs) errors.push(GLES.INVALID_VALUE); });
  record('activeTexture', function (unit) { if (unit - GLES.TEXTURE0 >= limits.units) errors.push(GLES.INVALID_ENUM); });
  record('copyTexImage2D', function (t, l, f, x, y, w, h) { if (w > limits.textureSize || h > limits.textureSize) errors.push(GLES.INVALID_VALUE); });
  record('renderbufferStorage', function (t, f, w, h) { if (w > limits.renderbufferSize || h > limits.renderbufferSize) errors.push(GLES.INVALID_VALUE); });
  record('_texImage2D', function () {
    if (arguments.length < 8) {
      const size = (options.images || {})[arguments[5]];
      return size ? size.slice() : [0, 0];
    }
    const format = arguments[2];
    const type = arguments[7];
    if (arguments[3] > limits.textureSize || arguments[4] > limits.textureSize) errors.push(GLES.INVALID_VALUE);
    if (format === GLES.SRGB_ALPHA_EXT) errors.push(GLES.INVALID_ENUM);
    if (type === GLES.HALF_FLOAT_OES && options.noHalfFloat) errors.push(GLES.INVALID_ENUM);
    return undefined;
  });
  record('_getImageDimensions', function (name) {
    const size = (options.images || {})[name];
    return size ? size.slice() : [0, 0];
  });
  // OpenGL ES 3.0's facts, where the page has its functions (conditions.es3):
  // limits (options.integers by pname), the GL's extension names
  // (options.glExtensions), active uniforms and attributes as GL lists them
  // (options.activeUniforms / activeAttributes: [size, type, name]), and
  // syncs signaled (options.syncStatus).
  if (Object.prototype.hasOwnProperty.call(gl, 'getInteger64')) {
    const integers = Object.assign({ 0x8a2f: 24, 0x8c8b: 4, 0x8cdf: 8, 0x8824: 8, 0x8a34: 256, 0x8073: 256, 0x88ff: 256, 0x8d57: 4 },
      options.integers);
    const glExtensions = options.glExtensions || [];
    record('getInteger64', function (pname) { return pname === 0x821d ? glExtensions.length : integers[pname] || 0; });
    record('getStringi', function (name, index) { return glExtensions[index]; });
    for (const kind of ['createSampler', 'createQuery', 'createTransformFeedback', 'createVertexArray']) record(kind, function () { return nextName++; });
    let nextSync = 1;
    record('fenceSync', function () { return nextSync++; });
    record('getSyncParameter', function () { return options.syncStatus || 0x9119; });
    record('getQueryParameter', function () { return 1; });
    const active = function (list) { return function (program, index) { return list && list[index] ? list[index].slice() : undefined; }; };
    record('getActiveUniform', active(options.activeUniforms));
    // options.uniformBlocks: the data size of each block (bound at 0 after the link).
    record('getActiveUniformBlockParameter', function (program, index, pname) {
      const size = (options.uniformBlocks || [])[index];
      return pname === 0x8a40 ? size : pname === 0x8a3f ? 0 : undefined;
    });
    record('getActiveAttrib', active(options.activeAttributes));
  }
  let surface = options.surface || [320, 240];
  // Every pixel read answers options.pixel (RGBA), tightly packed.
  record('readPixels', function (x, y, width, height, format, type, view) {
    const pixel = options.pixel || [10, 20, 30, 40];
    for (let i = 0; i + 3 < width * height * 4 && i + 3 < view.length; i += 4) view.set(pixel, i);
  });
  record('_getWindowWidth', function () { return surface[0]; });
  record('_getWindowHeight', function () { return surface[1]; });

  const controllers = new Float32Array(96);
  const moduleResolver = { fn: null };
  const answers = {
    _utils: {
      loadStringAsset: function (name) { return Object.prototype.hasOwnProperty.call(options.files || {}, name) ? options.files[name] : ''; },
      // options.binaries (name → byte values), else the text of options.files.
      loadBinaryAsset: function (name) {
        const binaries = options.binaries || {};
        const bytes = Object.prototype.hasOwnProperty.call(binaries, name) ? Uint8Array.from(binaries[name]) :
          Buffer.from(Object.prototype.hasOwnProperty.call(options.files || {}, name) ? options.files[name] : '', 'utf8');
        const buffer = new (vm.runInContext('ArrayBuffer', context))(bytes.length);
        new Uint8Array(buffer).set(bytes);
        return buffer;
      },
      execScript: function (source, name) {
        calls.push(['execScript', name]);
        try {
          vm.runInContext(String(source), context, { filename: String(name) });
        } catch (e) {
          log.push('script error in ' + name + ': ' + (e && e.message));
        }
      },
      // Rejections pushed with page.reject(promiseExpression, reasonExpression).
      takeUnhandledRejections: function () {
        const list = vm.runInContext('[]', context);
        for (const pair of rejections.splice(0)) list.push(pair);
        return list;
      },
      // The page's module resolver is kept for the tests (page.moduleResolver).
      setModuleResolver: function (resolver) { moduleResolver.fn = resolver; },
      // Module scripts are only recorded: the engine's module interface is
      // the library's (tests/modules_test.cc).
      importModule: function (name, url, source) {
        calls.push(['importModule', String(name), String(url)].concat(source === undefined ? [] : [String(source).trim()]));
        return vm.runInContext('Promise.resolve({})', context);
      },
      // The engine's UTF-8 conversions, as node makes them.
      decodeUTF8: function (bytes) {
        if (!(bytes instanceof vm.runInContext('ArrayBuffer', context)) && !ArrayBuffer.isView(bytes)) return '';
        return new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
      },
      encodeUTF8: function (text) {
        const bytes = Buffer.from(String(text), 'utf8');
        const buffer = new (vm.runInContext('ArrayBuffer', context))(bytes.length);
        new Uint8Array(buffer).set(bytes);
        return buffer;
      },
      // The system's random bytes: node's generator; the calls are recorded.
      randomBytes: function (view) {
        calls.push(['randomBytes', view.byteLength]);
        if (ArrayBuffer.isView(view)) require('crypto').randomFillSync(new Uint8Array(view.buffer, view.byteOffset, view.byteLength));
      },
      // The page's monotonic clock is the fake's clock (page.advance).
      monotonicTime: function () { return now; },
      getGamepadValues: function (array) { new Float32Array(array.buffer).set(controllers.subarray(0, array.buffer.byteLength / 4)); },
    },
    _audio: { handle: function () { calls.push(['audio'].concat(Array.from(arguments))); } },
    _app: { vibrate: function (text) { calls.push(['vibrate', text]); } },
    console: { log: function (text) { log.push(String(text)); } },
    localStorage: {
      getItem: function (key) { key = String(key); return store.has(key) ? store.get(key) : undefined; },
      setItem: function (key, value) { store.set(String(key), String(value)); },
      removeItem: function (key) { store.delete(String(key)); },
    },
  };
  // The network host (options.network): it records the page's net* calls
  // with their arguments (bytes as arrays) and answers netPoll with the
  // events the test queues (page.net.push), all at the next poll.
  const net = { calls: [], queue: [], online: true, takes: true };
  if (options.network) {
    const bytesOf = function (value) {
      if (Object.prototype.toString.call(value) === '[object ArrayBuffer]') return Array.from(new Uint8Array(value));
      if (value && ArrayBuffer.isView(value)) return Array.from(new Uint8Array(value.buffer, value.byteOffset, value.byteLength));
      return null;
    };
    Object.assign(answers._utils, {
      netOnline: function () { return net.online; },
      netRequest: function (id, method, url, headers, body, timeout, most, follow) {
        net.calls.push(['netRequest', id, method, url, headers, bytesOf(body), timeout, most, follow]);
        return net.takes;
      },
      netSocketOpen: function (id, url, protocols) { net.calls.push(['netSocketOpen', id, url, protocols]); return net.takes; },
      netSocketSend: function (id, data, text) { net.calls.push(['netSocketSend', id, bytesOf(data), text]); return net.takes; },
      netSocketClose: function (id, code, reason) { net.calls.push(['netSocketClose', id, code, reason]); },
      netCancel: function (id) { net.calls.push(['netCancel', id]); },
      netPoll: function () {
        if (!net.queue.length) return undefined;
        const records = net.queue.splice(0).map(function (e) {
          const text = Buffer.from(e.text || '', 'utf8');
          const bytes = e.bytes === undefined || e.bytes === null ? null : Buffer.from(e.bytes);
          const head = Buffer.alloc(17);
          head.writeUInt8(e.kind, 0);
          head.writeInt32BE(e.id || 0, 1);
          head.writeInt32BE(e.a || 0, 5);
          head.writeInt32BE(e.b || 0, 9);
          head.writeInt32BE(text.length, 13);
          const count = Buffer.alloc(4);
          count.writeInt32BE(bytes === null ? -1 : bytes.length, 0);
          return Buffer.concat([head, text, count].concat(bytes === null ? [] : [bytes]));
        });
        const all = Buffer.concat(records);
        const buffer = new (vm.runInContext('ArrayBuffer', context))(all.length);
        new Uint8Array(buffer).set(all);
        return buffer;
      },
    });
  }
  for (const owner of Object.keys(answers)) {
    for (const name of Object.keys(answers[owner])) answer(raw[owner], name, answers[owner][name]);
  }
  // options.without: members of _utils taken away, as an older library lacks them.
  for (const name of options.without || []) delete raw._utils[name];
  // options.withoutSound: a library with only the fixed _audio.handle.
  if (options.withoutSound) {
    for (const name of Object.getOwnPropertyNames(raw._audio)) if (name !== 'handle') delete raw._audio[name];
  }
  const sandbox = raw;
  sandbox._file = options.file || 'index.js';
  context = vm.createContext(sandbox);
  vm.runInContext('Date.now = function () { return __clock(); };', context);
  sandbox.__clock = function () { return now; };
  // The host's start-up statement, which runs before the bootstrap.
  if (options.statement) vm.runInContext(options.statement, context);
  const completion = vm.runInContext(BOOTSTRAP_TEXT, context, { filename: 'vornix.js' });
  const page = {
    context: context,
    global: sandbox,
    calls: calls,
    log: log,
    store: store,
    completion: completion,
    controllers: controllers,
    pushGLError: function (code) { errors.push(code); },
    failLinkOf: function (program) { linkFails.add(program); },
    run: function (source) { return vm.runInContext(source, context); },
    reject: function (promise, reason) { rejections.push(vm.runInContext('[' + promise + ', ' + reason + ']', context)); },
    boot: function () { sandbox._documentLoaded(surface[0], surface[1]); },
    frame: function (advance) { now += advance === undefined ? 16 : advance; sandbox._GLDrawFrame(); },
    advance: function (ms) { now += ms; },
    resize: function (w, h) { surface = [w, h]; },
    moduleResolver: function () { return moduleResolver.fn; },
    callsNamed: function (name) { return calls.filter(function (c) { return c[0] === name; }); },
    clearCalls: function () { calls.length = 0; },
    // kind: the host's event kinds (docs/network-host.md) by name.
    net: {
      calls: net.calls,
      push: function (kind, id, a, b, text, bytes) {
        const kinds = { HEAD: 1, DATA: 2, DONE: 3, FAIL: 4, SOCKET_OPEN: 5, SOCKET_MESSAGE: 6, SOCKET_SENT: 7, SOCKET_CLOSED: 8, ONLINE: 9, OFFLINE: 10 };
        net.queue.push({ kind: kinds[kind], id: id, a: a, b: b, text: text, bytes: bytes });
      },
      setTakes: function (takes) { net.takes = takes; },
      setOnline: function (online) { net.online = online; },
    },
  };
  return page;
}

// Values made inside the page belong to its realm; compared as plain data.
function plain(value) { return value === undefined ? undefined : JSON.parse(JSON.stringify(value)); }

// Collection on demand, for what a page frees once the engine collects it:
// the engine's gc() of a scope of node's own, and event-loop turns for the
// finalization callbacks a collection queued, until `done()` holds (at most
// 100 turns); answers done(). The turns are timers: a WeakRef's target
// read during a task stays alive until that task is over, which turns of
// setImmediate alone did not bring about.
require('v8').setFlagsFromString('--expose-gc');
const collectGarbage = require('vm').runInNewContext('gc');
// Collections until done() holds. Each collection has a task of its own:
// done() runs page code, and a WeakRef that code reads keeps its target alive
// until its task is over, so a collection in the same task could not take the
// canvas whenever the page happened to read it (as it does once enough time
// has passed, which a busy machine brought about at every turn). The engine
// runs finalisation callbacks as tasks too, which a busy machine can hold back
// for a long while, so the bound is time (generous), not a number of turns.
async function collectUntil(done) {
  const turn = function (wait) { return new Promise(function (resolve) { setTimeout(resolve, wait); }); };
  const deadline = Date.now() + 30000;
  for (let wait = 1; Date.now() < deadline; wait = Math.min(wait * 2, 50)) {
    if (done()) return true;
    await turn(wait);
    collectGarbage();
    await turn(wait);
  }
  return done();
}

module.exports = { createPage: createPage, GLES: GLES, plain: plain, collectUntil: collectUntil };
