#!/usr/bin/env node
// Builds the stock bootstrap, player/sys/vornix.js, from its sources in
// player/sys/src/.
//
// The library loads one classic script, so the build joins the sources into
// one function scope: src/intro.js (the script's opening comment), the
// scope's opening lines, every file named by src/ORDER in that order with one
// blank line between them, and the scope's closing line. Every file sees the
// top-level names of every other file, as in one script; a file that uses a
// name at its top level must come after the file that makes it.
//
// The built file is committed: the player serves it as /Sys/vornix.js and an
// Android app ships it, so neither needs node. The test bootstrap_built fails
// when it is not what the sources make.
//
//   node tools/build-bootstrap.js                 write player/sys/vornix.js
//   node tools/build-bootstrap.js --check         exit 1 when it differs
//   node tools/build-bootstrap.js --line vornix.js:1234[:COLUMN] ...
//                                                 the source file and line of
//                                                 a line of the built script
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');

const SYS = path.join(__dirname, '..', 'player', 'sys');
const SOURCES = path.join(SYS, 'src');
const OUTPUT = path.join(SYS, 'vornix.js');

const SCOPE_OPEN = "(function (global) {\n'use strict';\n";
const SCOPE_CLOSE = '})(this);\n';

// The ordered list of source files: one path under src/ per line; blank lines
// and lines starting with '#' are skipped.
function sourceOrder() {
  const text = fs.readFileSync(path.join(SOURCES, 'ORDER'), 'utf8');
  return text.split('\n').map((line) => line.trim()).filter((line) => line && !line.startsWith('#'));
}

// The pieces of the script in order, each { name, text } with text ending in
// a newline. Every piece today is a source file. A library from npm would be
// one more kind of piece: its bundle as one text (for example esbuild
// --bundle --format=iife --global-name=NAME from a package.json and lock file
// beside src/, installed with `npm ci` when node_modules is missing), named in
// ORDER where the files that use NAME can see it.
function pieces() {
  return sourceOrder().map((name) => {
    const text = fs.readFileSync(path.join(SOURCES, name), 'utf8');
    if (!text.endsWith('\n')) throw new Error(`src/${name}: the last line has no newline`);
    return { name: name, text: text };
  });
}

// Null when the piece parses on its own as part of the script's function
// body, else "src/FILE:LINE: message", so that a syntax error is named by its
// source rather than by a line of the built script. The scope is opened on
// the piece's first line, so line numbers are the file's own.
function syntaxErrorOf(piece) {
  const filename = `player/sys/src/${piece.name}`;
  try {
    new vm.Script(`(function (global) { 'use strict'; ${piece.text}\n})`, { filename: filename });
    return null;
  } catch (error) {
    const where = /^(.*?:\d+)\n/.exec(String(error.stack));
    return `${where ? where[1] : filename}: ${error.message}`;
  }
}

function lineCount(text) {
  return text.split('\n').length - 1;
}

// The built script and, for each piece, the line of the script where it
// starts (1-based) and its number of lines.
function build() {
  const intro = fs.readFileSync(path.join(SOURCES, 'intro.js'), 'utf8');
  const parts = pieces();
  const errors = parts.map(syntaxErrorOf).filter((error) => error !== null);
  if (errors.length) throw new SyntaxError(errors.join('\n'));
  let text = intro + '\n' + SCOPE_OPEN + '\n';
  const layout = [{ name: 'intro.js', start: 1, lines: lineCount(intro) }];
  parts.forEach((piece, i) => {
    if (i > 0) text += '\n';
    layout.push({ name: piece.name, start: lineCount(text) + 1, lines: lineCount(piece.text) });
    text += piece.text;
  });
  text += SCOPE_CLOSE;
  return { text: text, layout: layout };
}

// "src/FILE:LINE" for a line of the built script, or a note when the line is
// one the build adds (the scope's opening and closing, the blank lines).
function sourceOfLine(layout, line) {
  for (const piece of layout) {
    if (line >= piece.start && line < piece.start + piece.lines) {
      return `player/sys/src/${piece.name}:${line - piece.start + 1}`;
    }
  }
  return null;
}

function main(args) {
  if (args[0] === '--line') {
    const { layout } = build();
    let failed = false;
    for (const where of args.slice(1)) {
      const match = /^(?:.*?vornix\.js:)?(\d+)(?::(\d+))?$/.exec(where);
      const source = match && sourceOfLine(layout, Number(match[1]));
      if (!source) {
        console.error(`${where}: ${match ? 'a line the build adds, in no source file' : 'expected vornix.js:LINE[:COLUMN]'}`);
        failed = true;
        continue;
      }
      console.log(`${where} -> ${source}${match[2] ? ':' + match[2] : ''}`);
    }
    return failed ? 1 : 0;
  }
  const built = build().text;
  if (args[0] === '--check') {
    const shipped = fs.existsSync(OUTPUT) ? fs.readFileSync(OUTPUT, 'utf8') : '';
    if (shipped === built) return 0;
    const a = shipped.split('\n');
    const b = built.split('\n');
    let line = 0;
    while (line < a.length && line < b.length && a[line] === b[line]) line++;
    const source = sourceOfLine(build().layout, line + 1);
    console.error(`player/sys/vornix.js is not what player/sys/src/ makes (first difference at line ${line + 1}` +
      `${source ? ', ' + source : ''}).\nRun: node tools/build-bootstrap.js`);
    return 1;
  }
  if (args.length) {
    console.error('usage: build-bootstrap.js [--check | --line vornix.js:LINE[:COLUMN] ...]');
    return 2;
  }
  fs.writeFileSync(OUTPUT, built);
  return 0;
}

module.exports = { build: build, sourceOfLine: sourceOfLine, sourceOrder: sourceOrder, syntaxErrorOf: syntaxErrorOf, SOURCES: SOURCES };

if (require.main === module) process.exitCode = main(process.argv.slice(2));
