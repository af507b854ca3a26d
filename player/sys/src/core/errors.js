// ---------------------------------------------------------------------------
// Error messages worded as the browser words them.

// "Failed to execute 'method' on 'Owner': detail", or with method null
// "Failed to construct 'Owner': detail".
function failedTo(owner, method, detail) {
  const what = method === null ? "Failed to construct '" + owner + "'" : "Failed to execute '" + method + "' on '" + owner + "'";
  return what + ': ' + detail;
}

function domTypeError(owner, method, detail) {
  return new TypeError(failedTo(owner, method, detail));
}

function notOfType(parameter, typeName) {
  return 'parameter ' + parameter + " is not of type '" + typeName + "'.";
}

function argumentsRequired(count, actual) {
  return count + (count === 1 ? ' argument' : ' arguments') + ' required, but only ' + actual + ' present.';
}

export { failedTo, domTypeError, notOfType, argumentsRequired };
