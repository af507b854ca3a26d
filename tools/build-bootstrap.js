#!/usr/bin/env node
// Builds the stock bootstrap, player/sys/vornix.js, from its sources in
// player/sys/src/.
//
// The library loads one classic script, so the build joins the sources into
// one function scope: src/intro.js (the script's opening comment), the
// scope's opening lines, every file named by src/ORDER in that order with one
// blank line between them, and the scope's closing line. Every file says
// what it takes from the others and what it gives with import and export
// lines, which the build checks and takes out (tools/bootstrap-modules.js):
// the script stays one scope, every file seeing the top-level names of
// every other, and a file that uses a name at its top level comes after the
// file that makes it.
//
// A deferred group in ORDER ("deferred NAME", then its files indented) is
// kept out of what the engine compiles at start: its text goes into the
// comment of a function, DEFERRED_TEXT.NAME, and deferred('NAME')
// (src/core/deferred.js) compiles and runs it in the same scope on first use,
// answering the group's top-level names. Code outside the group must reach
// them through deferred('NAME'); the build refuses a file that names them
// directly. A group "deferred NAME inside OUTER" is compiled in the scope of
// the group OUTER (which is compiled first), so its files name OUTER's
// top-level names directly.
//
// The built file is committed, marked generated in .gitattributes (no diffs,
// collapsed in reviews): an Android app ships it as an asset and a checkout
// plays games with it without building it, while building it needs the npm
// packages of its bundles (tools/bundles). The test bootstrap_built fails
// when it is not what the sources make.
//
//   node tools/build-bootstrap.js                 write player/sys/vornix.js
//   node tools/build-bootstrap.js --check         exit 1 when it differs
//   node tools/build-bootstrap.js --install-bundles
//                                                 npm ci in tools/bundles when
//                                                 its node_modules is missing
//   node tools/build-bootstrap.js --line vornix.js:1234[:COLUMN] ...
//                                                 the source file and line of
//                                                 a line of the built script
//                                                 (or of vornix-NAME.js, a
//                                                 deferred group's text)
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');
const modules = require('./bootstrap-modules.js');

const SYS = path.join(__dirname, '..', 'player', 'sys');
const SOURCES = path.join(SYS, 'src');
const OUTPUT = path.join(SYS, 'vornix.js');

const SCOPE_OPEN = "(function (global) {\n'use strict';\n";
const SCOPE_CLOSE = '})(this);\n';

// src/ORDER as a list of entries: { file } for a file, { group, files } for a
// deferred group. One path under src/ per line; "deferred NAME" starts a
// group whose files follow, indented; blank lines and lines starting with '#'
// are skipped.
//
// A library from npm is a line "bundle PACKAGE as NAME: MEMBER, ...", in a
// group or outside one: tools/bundles/package.json and its package-lock.json
// pin it, the build runs `npm ci` there when node_modules is missing, and
// esbuild bundles the members into one text that declares the constant NAME
// (an object of the members), placed like a file, before the files that use
// NAME. In a group's list it is an object { bundle, name, members }.
const BUNDLE_LINE = /^bundle (\S+) as ([A-Za-z_$][\w$]*): ([A-Za-z_$][\w$]*(?:, [A-Za-z_$][\w$]*)*)$/;
function buildOrder() {
  const entries = [];
  let group = null;
  for (const raw of fs.readFileSync(path.join(SOURCES, 'ORDER'), 'utf8').split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const start = /^deferred ([a-z][a-z0-9]*)(?: inside ([a-z][a-z0-9]*))?$/.exec(line);
    const bundle = BUNDLE_LINE.exec(line);
    const item = bundle ? { bundle: bundle[1], name: bundle[2], members: bundle[3].split(', ') } : line;
    if (start) {
      group = { group: start[1], inside: start[2] || null, files: [] };
      entries.push(group);
    } else if (/^\s/.test(raw) && group) {
      group.files.push(item);
    } else {
      group = null;
      entries.push({ file: item });
    }
  }
  return entries;
}

// Every source file in the order of the build (bundles are not files of src/).
function sourceOrder() {
  return [].concat(...buildOrder().map((entry) => entry.files || [entry.file])).filter((item) => typeof item === 'string');
}

const BUNDLES = path.join(__dirname, 'bundles');
let bundler = null;

// The text of a bundle entry: `const NAME = {members};` as one line of
// esbuild's output (whitespace and local names minified, ASCII, no
// comments), which keeps its string literals on their lines.
// The bundled packages and esbuild, installed from the lock file when
// missing. Tests that build in parallel take turns: one installs while the
// others wait for its lock to go.
function installBundles() {
  const installed = () => fs.existsSync(path.join(BUNDLES, 'node_modules', 'esbuild', 'package.json'));
  const lock = path.join(BUNDLES, '.installing');
  const { spawnSync } = require('child_process');
  for (let waited = 0; !installed(); waited++) {
    try {
      fs.mkdirSync(lock);
    } catch (error) {
      if (waited > 1200) throw new Error(`${lock} stayed for 10 minutes (left by an npm ci that died? remove it)`);
      spawnSync('sleep', ['0.5']);
      continue;
    }
    try {
      if (installed()) break;
      const result = spawnSync('npm', ['ci', '--no-audit', '--no-fund', '--silent'], { cwd: BUNDLES, stdio: ['ignore', 2, 2] });
      if (result.status !== 0) throw new Error('npm ci failed in ' + BUNDLES);
    } finally {
      fs.rmdirSync(lock);
    }
  }
}

function bundleText(entry) {
  installBundles();
  if (!bundler) bundler = require(path.join(BUNDLES, 'node_modules', 'esbuild'));
  const made = bundler.buildSync({
    stdin: { contents: `export { ${entry.members.join(', ')} } from '${entry.bundle}';`, resolveDir: BUNDLES },
    bundle: true, format: 'iife', globalName: entry.name, write: false, target: 'es2020', charset: 'ascii',
    legalComments: 'none', minifyWhitespace: true, minifyIdentifiers: true, logLevel: 'silent',
  });
  const text = made.outputFiles[0].text;
  const head = `var ${entry.name}=`;
  if (!text.startsWith(head)) throw new Error(`bundle ${entry.bundle}: esbuild's text does not start with ${head}`);
  return `const ${entry.name} = ${text.slice(head.length).trim()}\n`;
}

// A source file without its import and export lines (tools/bootstrap-modules.js
// reads them): text, lineMap (the file's own line of each line of text),
// imports, exports and the problems of those lines.
function readSource(name) {
  if (typeof name !== 'string') {
    // A bundle gives one name, NAME, to the files that import it by its
    // package's name (import { NAME } from 'PACKAGE';).
    return { name: `(bundle ${name.bundle})`, text: bundleText(name), bundle: true, package: name.bundle,
      lineMap: null, imports: [], exports: [{ name: name.name, line: 1 }], problems: [] };
  }
  const source = fs.readFileSync(path.join(SOURCES, name), 'utf8');
  if (!source.endsWith('\n')) throw new Error(`src/${name}: the last line has no newline`);
  return Object.assign({ name: name }, modules.parseModuleLines(name, source));
}

// The file's own line number of line `line` of a piece's text.
function sourceLine(piece, line) {
  return piece.lineMap ? piece.lineMap[line - 1] || line : line;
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
    const where = /^.*?:(\d+)\n/.exec(String(error.stack));
    return `${filename}${where ? ':' + sourceLine(piece, Number(where[1])) : ''}: ${error.message}`;
  }
}

// The names a file declares at its top level (lines at column 0).
function topLevelNames(text) {
  const names = [];
  for (const match of text.matchAll(/^(?:function\*?|class|const|let)\s+([A-Za-z_$][\w$]*)/gm)) names.push(match[1]);
  for (const match of text.matchAll(/^(?:const|let)\s+[A-Za-z_$][\w$]*\s*=[^;\n]*?((?:,\s*[A-Za-z_$][\w$]*\s*=[^,;\n]*)+);$/gm)) {
    for (const more of match[1].matchAll(/,\s*([A-Za-z_$][\w$]*)\s*=/g)) names.push(more[1]);
  }
  return names;
}

// Places outside a deferred group that name one of its top-level names
// directly rather than through deferred('NAME'): strings and line comments
// aside, a name not after a '.', not an object key (a name before ':' is a
// use after '?', a conditional's first branch) and not a getter's name, and
// not one the file takes from the group (const { NAME } = deferred(...)).
function directUses(piece, names, group) {
  const problems = [];
  const taken = new Set();
  for (const match of piece.text.matchAll(/(?:const|let)\s*\{([^}]*)\}\s*=\s*deferred\(/g)) {
    for (const name of match[1].split(',')) taken.add(name.trim());
  }
  names = names.filter((name) => !taken.has(name));
  piece.text.split('\n').forEach((line, i) => {
    const code = line.replace(/'(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*"|`(?:[^`\\]|\\.)*`|\/\/.*$/g, '""');
    for (const name of names) {
      const escaped = name.replace(/\$/g, '\\$');
      const use = new RegExp(`(?<![\\w$.]|\\bget |\\bset )${escaped}(?![\\w$]|\\s*:(?!:))`);
      const branch = new RegExp(`\\?\\s*${escaped}\\s*:(?!:)`);
      if (use.test(code) || branch.test(code)) {
        problems.push(`player/sys/src/${piece.name}:${sourceLine(piece, i + 1)}: ${name} belongs to the deferred group '${group}'; ` +
          `use deferred('${group}').${name}`);
      }
    }
  });
  return problems;
}

// Places that take a name from a deferred group it does not have
// (deferred('NAME').X, or X in const { X } = deferred('NAME')), and uses of
// a group that does not exist: such a read answers undefined only when it
// runs.
function groupReadsUnknown(piece, groupNames) {
  const problems = [];
  piece.text.split('\n').forEach((line, i) => {
    const code = line.replace(/\/\/.*$/, '');
    const reads = [];
    for (const m of code.matchAll(/deferred\('([a-z][a-z0-9]*)'\)\.([A-Za-z_$][\w$]*)/g)) reads.push([m[1], m[2]]);
    for (const m of code.matchAll(/\{([^}]*)\}\s*=\s*deferred\('([a-z][a-z0-9]*)'\)/g)) {
      for (const name of m[1].split(',')) if (name.trim()) reads.push([m[2], name.split(':')[0].trim()]);
    }
    for (const m of code.matchAll(/deferred\('([a-z][a-z0-9]*)'\)/g)) if (!groupNames.has(m[1])) reads.push([m[1], null]);
    for (const [group, name] of reads) {
      const names = groupNames.get(group);
      const at = `player/sys/src/${piece.name}:${sourceLine(piece, i + 1)}`;
      if (!names) problems.push(`${at}: there is no deferred group '${group}'`);
      else if (name !== null && !names.has(name)) problems.push(`${at}: the deferred group '${group}' has no top-level name ${name}`);
    }
  });
  return problems;
}

// The script in ASCII: every other character as its \uXXXX escape, which
// means the same in strings, regular expressions, names and comments. The
// engine then keeps the script's text one byte a character and reads it on
// its fast path (a single character beyond ASCII makes the whole text two
// bytes a character and took about a millisecond more at start).
function toAscii(text, name) {
  return text.replace(/(\\?)([^\x00-\x7f])/g, (all, backslash, character) => {
    if (backslash) throw new SyntaxError(`player/sys/src/${name}: a backslash before a character beyond ASCII; write its \\u escape`);
    return '\\u' + character.charCodeAt(0).toString(16).padStart(4, '0');
  });
}

// A deferred group's text as the comment holds it: its lines without their
// indentation, and comment lines empty, so the script is smaller to read and
// scan at start (every line stays where it was; columns move left by the
// line's indentation, which --line adds back). The group's files have no
// literal that spans lines, which the build checks, so no string changes.
function compactLines(text) {
  return text.split('\n').map((line) => {
    const code = line.trimStart();
    return code.startsWith('//') && !code.startsWith('//#') ? '' : code;
  }).join('\n');
}

// A line where a template literal or a string goes on past the line's end:
// quotes, backticks, regular expressions and comments read left to right (a
// '/' after an operator, a bracket or nothing starts a regular expression),
// block comments across lines.
function multiLineLiterals(piece) {
  const problems = [];
  let inComment = false;
  piece.text.split('\n').forEach((line, i) => {
    let open = null;
    let before = '';
    for (let k = 0; k < line.length; k++) {
      const c = line[k];
      if (inComment) {
        if (c === '*' && line[k + 1] === '/') { inComment = false; k++; }
      } else if (open !== null) {
        if (c === '\\') k++;
        else if (open === '[') { if (c === ']') open = '/'; }
        else if (open === '/' && c === '[') open = '[';
        else if (c === open) open = null;
      } else if (c === '/' && line[k + 1] === '/') {
        break;
      } else if (c === '/' && line[k + 1] === '*') {
        inComment = true;
        k++;
      } else if (c === "'" || c === '"' || c === '`' || (c === '/' && /(^|[(,=:[!&|?{};+\-*%<>~^]|\breturn)\s*$/.test(before))) {
        open = c;
      }
      if (c !== ' ') before = line.slice(0, k + 1);
    }
    if (open !== null || /\\$/.test(line)) {
      problems.push(`player/sys/src/${piece.name}:${sourceLine(piece, i + 1)}: a literal that goes on past the line's end, in a file of a deferred group`);
    }
  });
  return problems;
}

function lineCount(text) {
  return text.split('\n').length - 1;
}

// A group's text as deferred() runs it: its files, then (for a group that
// others are compiled inside) the function that evaluates their text in its
// scope, then an object of its top-level names as the completion value, then
// the name stack traces show. In the comment that holds it, '*/' is written
// '*%/' (deferred() turns it back), so the group's files may have block
// comments.
function groupText(group, pieces, holdsOthers) {
  const names = [].concat(...pieces.map((piece) => topLevelNames(piece.text)));
  const evaluator = holdsOthers ? '\nfunction evaluateInside() { return eval(arguments[0]); }' : '';
  if (holdsOthers) names.push('evaluateInside');
  const exports = [];
  let line = '({';
  for (const name of names) {
    const item = ` ${name}: ${name},`;
    if (line.length + item.length > 110) { exports.push(line); line = ' '; }
    line += item;
  }
  exports.push(line + ' });');
  return {
    names: names,
    escape: (text) => text.split('*/').join('*%/'),
    tail: `${evaluator}\n${exports.join('\n')}\n//# sourceURL=vornix-${group}.js\n`,
  };
}

// The built script and its layout: for each source file, the line of the
// script where it starts (1-based), its number of lines, and for a file of a
// deferred group the group's name and the script line where its text starts.
function build() {
  const intro = toAscii(fs.readFileSync(path.join(SOURCES, 'intro.js'), 'utf8'), 'intro.js');
  const entries = buildOrder().map((entry) => (entry.file ? readSource(entry.file)
    : { group: entry.group, inside: entry.inside, pieces: entry.files.map(readSource) }));
  const all = [].concat(...entries.map((entry) => entry.pieces || [entry]));
  for (const piece of all) piece.text = toAscii(piece.text, piece.name);
  const problems = [].concat(...all.map((piece) => piece.problems));
  problems.push(...all.map(syntaxErrorOf).filter((error) => error !== null));
  const groups = entries.filter((entry) => entry.group);
  const groupNamed = new Map(groups.map((group) => [group.group, group]));
  // Each file's group and the groups that one is compiled inside.
  const chainOf = (name) => {
    const chain = [];
    for (let group = groupNamed.get(name); group && !chain.includes(group.group); group = groupNamed.get(group.inside)) chain.push(group.group);
    return chain;
  };
  for (const entry of entries) {
    for (const piece of entry.pieces || [entry]) {
      piece.groups = entry.group ? chainOf(entry.group) : [];
      piece.topLevel = topLevelNames(piece.text);
    }
  }
  if (!problems.length) problems.push(...modules.checkModules(all));
  // The files that see a group's names: its own and those of the groups
  // compiled inside it.
  const within = (group, outer) => group === outer || (group.inside !== null && within(groupNamed.get(group.inside), outer));
  for (const group of groups) {
    if (group.inside !== null && (!groupNamed.has(group.inside) || within(groupNamed.get(group.inside), group))) {
      problems.push(`player/sys/src/ORDER: the group '${group.group}' is inside '${group.inside}', which is no group outside it`);
      continue;
    }
    group.text = groupText(group.group, group.pieces, groups.some((other) => other.inside === group.group));
    for (const piece of group.pieces) {
      if (piece.text.includes('*%/')) problems.push(`player/sys/src/${piece.name}: a file of a deferred group has no '*%/'`);
      problems.push(...multiLineLiterals(piece));
    }
  }
  if (problems.length) throw new SyntaxError(problems.join('\n'));
  for (const group of groups) {
    for (const entry of entries) {
      if (entry.group && within(entry, group)) continue;
      for (const piece of entry.pieces || [entry]) if (!piece.bundle) problems.push(...directUses(piece, group.text.names, group.group));
    }
  }
  const groupNames = new Map(groups.map((group) => [group.group, new Set(group.text.names)]));
  for (const piece of all) if (!piece.bundle) problems.push(...groupReadsUnknown(piece, groupNames));
  if (problems.length) throw new SyntaxError(problems.join('\n'));

  let text = intro + '\n' + SCOPE_OPEN + '\n';
  const layout = [{ name: 'intro.js', start: 1, lines: lineCount(intro) }];
  entries.forEach((entry, i) => {
    if (i > 0) text += '\n';
    if (!entry.group) {
      if (!entry.bundle) layout.push({ name: entry.name, start: lineCount(text) + 1, lines: lineCount(entry.text), lineMap: entry.lineMap });
      text += entry.text;
      return;
    }
    const files = entry.pieces.map((piece) => piece.name).join(', ');
    text += `// The deferred group '${entry.group}' (${files}): compiled on first use by\n` +
      `// deferred('${entry.group}').\nDEFERRED_TEXT.${entry.group} = function () {/*\n`;
    const groupStart = lineCount(text) + 1;
    entry.pieces.forEach((piece, j) => {
      if (j > 0) text += '\n';
      if (!piece.bundle) {
        layout.push({ name: piece.name, start: lineCount(text) + 1, lines: lineCount(piece.text), lineMap: piece.lineMap,
          group: entry.group, groupStart: groupStart });
      }
      text += entry.text.escape(compactLines(piece.text));
    });
    text += entry.text.tail.slice(1) + '*/};\n';
    if (entry.inside !== null) text += `DEFERRED_INSIDE.${entry.group} = '${entry.inside}';\n`;
  });
  text += SCOPE_CLOSE;
  return { text: text, layout: layout };
}

// "src/FILE:LINE" for a line of the built script, or of a deferred group's
// text when group is given; null for a line the build adds.
function sourceOfLine(layout, line, group) {
  if (group) {
    const first = layout.find((piece) => piece.group === group);
    if (!first) return null;
    line += first.groupStart - 1;
  }
  for (const piece of layout) {
    if (line >= piece.start && line < piece.start + piece.lines && (!group || piece.group === group)) {
      return `player/sys/src/${piece.name}:${sourceLine(piece, line - piece.start + 1)}`;
    }
  }
  return null;
}

function main(args) {
  if (args[0] === '--install-bundles') {
    installBundles();
    return 0;
  }
  if (args[0] === '--line') {
    const { layout } = build();
    let failed = false;
    for (const where of args.slice(1)) {
      const match = /^(?:.*?vornix(?:-([a-z][a-z0-9]*))?\.js:)?(\d+)(?::(\d+))?$/.exec(where);
      const source = match && sourceOfLine(layout, Number(match[2]), match[1]);
      if (!source) {
        console.error(`${where}: ${match ? 'a line the build adds, in no source file' : 'expected vornix.js:LINE[:COLUMN]'}`);
        failed = true;
        continue;
      }
      // A deferred group's lines lost their indentation: the column in the
      // source is further right by it.
      let column = match[3];
      const [, file, line] = /^player\/sys\/src\/(.+):(\d+)$/.exec(source);
      if (column && layout.some((piece) => piece.name === file && piece.group)) {
        const text = fs.readFileSync(path.join(SOURCES, file), 'utf8').split('\n')[Number(line) - 1];
        column = String(Number(column) + text.length - text.trimStart().length);
      }
      console.log(`${where} -> ${source}${column ? ':' + column : ''}`);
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
    console.error('usage: build-bootstrap.js [--check | --install-bundles | --line vornix.js:LINE[:COLUMN] ...]');
    return 2;
  }
  fs.writeFileSync(OUTPUT, built);
  return 0;
}

module.exports = {
  build: build, sourceOfLine: sourceOfLine, sourceOrder: sourceOrder, syntaxErrorOf: syntaxErrorOf,
  topLevelNames: topLevelNames, directUses: directUses, groupReadsUnknown: groupReadsUnknown, compactLines: compactLines,
  multiLineLiterals: multiLineLiterals, toAscii: toAscii, SOURCES: SOURCES,
};

if (require.main === module) process.exitCode = main(process.argv.slice(2));
