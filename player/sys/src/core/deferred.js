// ---------------------------------------------------------------------------
// Groups of source files compiled on first use. The build keeps the text of
// a group (named in src/ORDER) out of what the engine compiles at start: it
// puts the text in the comment of a function, DEFERRED_TEXT[name], whose body
// the engine skips. deferred(name) compiles and runs the text in this scope
// the first time and answers the group's top-level names; code outside the
// group reaches them only through it (the build checks that). A group
// compiled inside another (DEFERRED_INSIDE[name], "deferred NAME inside
// OUTER" in src/ORDER) runs in that group's scope, through the outer group's
// evaluateInside (which the build adds to it), so it names the outer group's
// top-level names directly.

const DEFERRED_TEXT = Object.create(null);
const DEFERRED_INSIDE = Object.create(null);
const deferredGroups = new Map();
// Functions (group name, its names) run once a group has been compiled.
const deferredHooks = [];
// Captured before a game can replace them: the text is read from the
// function's source, and only the engine's own eval runs it in this scope.
const functionText = Function.prototype.toString;
const intrinsicEval = global.eval;

function evaluateHere() {
  return eval(arguments[0]);
}

function deferred(name) {
  let names = deferredGroups.get(name);
  if (names !== undefined) return names;
  const text = functionText.call(DEFERRED_TEXT[name]);
  // The build writes '*/' inside the text as '*%/'.
  const source = text.slice(text.indexOf('/*') + 3, text.lastIndexOf('*/')).split('*%/').join('*/');
  const outer = DEFERRED_INSIDE[name];
  const evaluate = outer === undefined ? evaluateHere : deferred(outer).evaluateInside;
  const gameEval = global.eval;
  if (gameEval !== intrinsicEval) global.eval = intrinsicEval;
  try {
    names = evaluate(source);
  } finally {
    if (gameEval !== intrinsicEval) global.eval = gameEval;
  }
  deferredGroups.set(name, names);
  for (const hook of deferredHooks) hook(name, names);
  return names;
}

const deferredCompiled = (function deferredCompiled(name) {
  return deferredGroups.has(name);
});

const afterDeferredLoad = (function afterDeferredLoad(hook) {
  deferredHooks.push(hook);
});

export { deferredGroups, deferred, deferredCompiled, afterDeferredLoad };
