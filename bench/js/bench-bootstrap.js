// The benchmark's bootstrap. A task is a function of an iteration count; a
// touch report chooses it (pointer = task index, x = count) and the next
// frame runs it. The benchmark's own engine calls __run directly.
var __taskList = [];
var __current = null;
var __count = 0;
function _mouseMoveCallback(task, count) {
  __current = __taskList[task] || null;
  __count = count;
}
function _GLDrawFrame() {
  if (__current !== null) __current(__count);
}
function __run(task, count) {
  __taskList[task](count);
}
// The shape of the namespaces, for the benchmark's empty twins: one line per
// member, "namespace name f" for a function, "namespace name n value" else.
function __shape() {
  var lines = [];
  ['_gl', '_audio', '_utils', 'console', 'localStorage', '_paymentSystem', '_app'].forEach(function (ns) {
    var o = globalThis[ns];
    Object.getOwnPropertyNames(o).forEach(function (name) {
      var v = o[name];
      lines.push(ns + ' ' + name + (typeof v === 'function' ? ' f' : ' n ' + v));
    });
  });
  return lines.join('\n');
}
function _documentLoaded() {
  console.log(__shape());
}
