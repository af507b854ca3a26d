// This example's own bootstrap, written directly against the library's
// namespaces: it runs the game script that the start-up statement names
// (index.js) in the global scope, where the game defines the functions the
// library calls (_documentLoaded, _GLDrawFrame and the touch callbacks).
_utils.execScript(_utils.loadStringAsset(_file), _file);
