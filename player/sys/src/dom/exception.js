// ---------------------------------------------------------------------------
// DOMException: the errors of web interfaces, named by kind, with their
// legacy codes.

const DOM_EXCEPTION_CODES = {
  IndexSizeError: 1, HierarchyRequestError: 3, WrongDocumentError: 4, InvalidCharacterError: 5, NoModificationAllowedError: 7,
  NotFoundError: 8, NotSupportedError: 9, InvalidStateError: 11, SyntaxError: 12, InvalidModificationError: 13, NamespaceError: 14,
  InvalidAccessError: 15, TypeMismatchError: 17, SecurityError: 18, NetworkError: 19, AbortError: 20, URLMismatchError: 21,
  QuotaExceededError: 22, TimeoutError: 23, InvalidNodeTypeError: 24, DataCloneError: 25,
};

class DOMException extends Error {
  constructor(message, name) {
    super(message === undefined ? '' : String(message));
    Object.defineProperty(this, '_name', { value: name === undefined ? 'Error' : String(name) });
  }
  get name() { return this._name; }
  get code() { return DOM_EXCEPTION_CODES[this._name] || 0; }
}
for (const name of Object.keys(DOM_EXCEPTION_CODES)) {
  // The legacy constants: INDEX_SIZE_ERR and the like (an initialism stays whole).
  const constant = name.replace(/Error$/, '').replace(/([a-z])([A-Z])|([A-Z])([A-Z][a-z])/g, '$1$3_$2$4').toUpperCase() + '_ERR';
  Object.defineProperty(DOMException, constant, { value: DOM_EXCEPTION_CODES[name], enumerable: true });
  Object.defineProperty(DOMException.prototype, constant, { value: DOM_EXCEPTION_CODES[name], enumerable: true });
}

export { DOMException };
