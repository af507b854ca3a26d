// ---------------------------------------------------------------------------
// A media element's <source> children, for an element without a src: the
// files it may play, in the children's order, as Chromium's resource
// selection tries them. A source with no file, or of a type the decoders do
// not read, fails at its turn without being loaded.

function sourceCandidates(element) {
  const candidates = [];
  for (const child of element.childNodes) {
    if (child.localName !== 'source') continue;
    const src = child.getAttribute('src');
    const type = child.getAttribute('type');
    const readable = src !== null && src !== '' && (type === null || type === '' || element.canPlayType(type) !== '');
    candidates.push({ element: child, src: readable ? src : null });
  }
  return candidates;
}

export { sourceCandidates };
