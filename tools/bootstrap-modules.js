// The import and export lines of the bootstrap's source files, and the
// checks the build makes of them (tools/build-bootstrap.js).
//
// Every file says what it takes from the others and what it gives:
//
//   import { GL, EXT } from './constants.js';
//   export { WebGLRenderingContext, defineMethods };
//   import { htmlparser2 } from 'htmlparser2';   (a bundle of src/ORDER)
//
// at column 0, one statement over one or more lines, ending with ';'. The
// build removes these lines (with the blank line after the imports and the
// one before the exports), so the built script is one scope as before, and
// checks:
// - that each imported name is exported by the file named, and each exported
//   name is declared at the top level of its file;
// - that a file names another file's top-level name only when it imports it
//   (or declares a name of its own so called), and sets none it imports;
// - that a file imports only from files it can see: the files outside any
//   deferred group, those of its own group and of the groups its group is
//   compiled inside (a group's names are reached from outside it through
//   deferred('NAME'));
// - that a file comes after the files it imports from, where both load in
//   one sequence (the files outside groups, or the files of one group), for
//   every name it uses as it loads: a name used only inside functions may
//   come from a later file, since the whole script is one scope by then. A
//   group is compiled on first use, once the files outside groups have run
//   and after the group it is compiled inside.
'use strict';

const path = require('path');

const NAME = /[A-Za-z_$][\w$]*/y;
const KEYWORDS_BEFORE_EXPRESSION = new Set(['return', 'typeof', 'instanceof', 'in', 'of', 'new', 'delete', 'void',
  'throw', 'case', 'do', 'else', 'yield', 'await']);
const BLOCK_KEYWORDS = new Set(['if', 'for', 'while', 'switch', 'catch', 'with']);
const DECLARING = new Set(['const', 'let', 'var', 'function', 'class']);

// The tokens of a file's text: names, punctuation and literals, each with
// its line. Comments are skipped; strings, template texts and regular
// expressions are one token each (a template's ${...} parts are read as
// code).
function tokenize(text) {
  const tokens = [];
  let line = 1;
  let i = 0;
  // Open template literals: the brace depth at which each ${ ... } closes.
  const templates = [];
  let braces = 0;
  const previous = () => (tokens.length ? tokens[tokens.length - 1] : null);
  const regexAllowed = () => {
    const p = previous();
    if (!p) return true;
    if (p.type === 'name') return KEYWORDS_BEFORE_EXPRESSION.has(p.value);
    if (p.type !== 'punct') return false;
    return p.value !== ')' && p.value !== ']';
  };
  const readTemplate = (start) => {
    // From just after '`' or '}' of a ${ }: to the closing '`' or the next '${'.
    let k = start;
    while (k < text.length) {
      const c = text[k];
      if (c === '\\') { k += 2; continue; }
      if (c === '\n') line++;
      if (c === '`') return { end: k + 1, opensExpression: false };
      if (c === '$' && text[k + 1] === '{') return { end: k + 2, opensExpression: true };
      k++;
    }
    return { end: k, opensExpression: false };
  };
  while (i < text.length) {
    const c = text[i];
    if (c === '\n') { line++; i++; continue; }
    if (c === ' ' || c === '\t' || c === '\r') { i++; continue; }
    if (c === '/' && text[i + 1] === '/') { while (i < text.length && text[i] !== '\n') i++; continue; }
    if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2);
      const stop = end < 0 ? text.length : end + 2;
      for (let k = i; k < stop; k++) if (text[k] === '\n') line++;
      i = stop;
      continue;
    }
    if (c === "'" || c === '"') {
      let k = i + 1;
      while (k < text.length && text[k] !== c && text[k] !== '\n') k += text[k] === '\\' ? 2 : 1;
      tokens.push({ type: 'string', value: text.slice(i, k + 1), line: line });
      i = k + 1;
      continue;
    }
    if (c === '`') {
      const at = line;
      const part = readTemplate(i + 1);
      tokens.push({ type: 'string', value: '`', line: at });
      if (part.opensExpression) templates.push(braces);
      i = part.end;
      continue;
    }
    if (c === '}' && templates.length && templates[templates.length - 1] === braces) {
      templates.pop();
      const part = readTemplate(i + 1);
      if (part.opensExpression) templates.push(braces);
      // The template's text between two parts reads as one operand.
      tokens.push({ type: 'string', value: '`', line: line });
      i = part.end;
      continue;
    }
    if (c === '/' && regexAllowed()) {
      let k = i + 1;
      let inClass = false;
      while (k < text.length && text[k] !== '\n') {
        if (text[k] === '\\') { k += 2; continue; }
        if (text[k] === '[') inClass = true;
        else if (text[k] === ']') inClass = false;
        else if (text[k] === '/' && !inClass) break;
        k++;
      }
      k++;
      while (k < text.length && /[a-z]/.test(text[k])) k++;
      tokens.push({ type: 'regex', value: text.slice(i, k), line: line });
      i = k;
      continue;
    }
    NAME.lastIndex = i;
    const name = NAME.exec(text);
    if (name) {
      tokens.push({ type: 'name', value: name[0], line: line });
      i += name[0].length;
      continue;
    }
    if (/[0-9]/.test(c) || (c === '.' && /[0-9]/.test(text[i + 1]))) {
      let k = i + 1;
      while (k < text.length && /[\w.]/.test(text[k])) k++;
      tokens.push({ type: 'number', value: text.slice(i, k), line: line });
      i = k;
      continue;
    }
    const punct = /^(?:=>|\?\.|\.\.\.|[{}()[\];,.?:])/.exec(text.slice(i, i + 3));
    const value = punct ? punct[0] : c;
    if (value === '{') braces++;
    if (value === '}') braces--;
    tokens.push({ type: 'punct', value: value, line: line });
    i += value.length;
  }
  return tokens;
}

// For each name token that reads a variable: whether it runs as the file
// loads (outside every function body), with its line; and the names the
// file declares anywhere (variables, functions, classes, parameters), which
// may hide another file's name.
function namesOf(text) {
  const tokens = tokenize(text);
  const match = new Array(tokens.length).fill(-1);
  const stack = [];
  tokens.forEach((token, k) => {
    if (token.type !== 'punct') return;
    if (token.value === '(' || token.value === '[' || token.value === '{') stack.push(k);
    else if (token.value === ')' || token.value === ']' || token.value === '}') {
      const open = stack.pop();
      if (open !== undefined) { match[open] = k; match[k] = open; }
    }
  });
  const isPunct = (k, value) => k >= 0 && k < tokens.length && tokens[k].type === 'punct' && tokens[k].value === value;
  const isName = (k, value) => k >= 0 && k < tokens.length && tokens[k].type === 'name' && (value === undefined || tokens[k].value === value);
  // The token ranges of function bodies: a '{' after '=>', or after the ')'
  // of a parameter list (not of if/for/while/switch/catch/with); an arrow's
  // expression body up to the ',', ';' or closing bracket that ends it.
  const inFunction = new Uint8Array(tokens.length + 1);
  const parameterLists = [];
  const mark = (from, to) => { for (let k = from; k <= to; k++) inFunction[k] = 1; };
  tokens.forEach((token, k) => {
    if (isPunct(k, '{')) {
      if (isPunct(k - 1, '=>')) { mark(k, match[k]); return; }
      if (isPunct(k - 1, ')') && match[k - 1] >= 0) {
        const open = match[k - 1];
        if (!(isName(open - 1) && BLOCK_KEYWORDS.has(tokens[open - 1].value))) {
          mark(k, match[k]);
          parameterLists.push([open, k - 1]);
        }
      }
    } else if (isPunct(k, '=>')) {
      if (isPunct(k - 1, ')') && match[k - 1] >= 0) parameterLists.push([match[k - 1], k - 1]);
      else if (isName(k - 1)) parameterLists.push([k - 1, k - 1]);
      if (isPunct(k + 1, '{')) return;
      let depth = 0;
      let end = k + 1;
      for (; end < tokens.length; end++) {
        const t = tokens[end];
        if (t.type === 'punct' && (t.value === '(' || t.value === '[' || t.value === '{')) depth++;
        else if (t.type === 'punct' && (t.value === ')' || t.value === ']' || t.value === '}')) {
          if (depth === 0) break;
          depth--;
        } else if (depth === 0 && t.type === 'punct' && (t.value === ',' || t.value === ';')) break;
      }
      mark(k + 1, end - 1);
    }
  });
  const declared = new Set();
  for (const [from, to] of parameterLists) {
    for (let k = from; k <= to; k++) if (tokens[k].type === 'name') declared.add(tokens[k].value);
  }
  tokens.forEach((token, k) => {
    if (token.type !== 'name' || !DECLARING.has(token.value)) return;
    if (isName(k + 1)) declared.add(tokens[k + 1].value);
    else if (token.value !== 'class' && token.value !== 'function' && (isPunct(k + 1, '{') || isPunct(k + 1, '[')) && match[k + 1] > 0) {
      for (let j = k + 2; j < match[k + 1]; j++) if (tokens[j].type === 'name') declared.add(tokens[j].value);
    }
    if (token.value === 'const' || token.value === 'let' || token.value === 'var') {
      // const a = 1, b = 2: the names after a ',' at the statement's depth.
      let depth = 0;
      for (let j = k + 1; j < tokens.length; j++) {
        const t = tokens[j];
        if (t.type === 'punct' && (t.value === '(' || t.value === '[' || t.value === '{')) depth++;
        else if (t.type === 'punct' && (t.value === ')' || t.value === ']' || t.value === '}')) { if (--depth < 0) break; }
        else if (depth === 0 && t.type === 'punct' && t.value === ';') break;
        else if (depth === 0 && t.type === 'punct' && t.value === ',' && isName(j + 1)) declared.add(tokens[j + 1].value);
      }
    }
  });
  for (let k = 0; k < tokens.length; k++) if (isName(k, 'catch') && isPunct(k + 1, '(') && isName(k + 2)) declared.add(tokens[k + 2].value);
  const uses = [];
  tokens.forEach((token, k) => {
    if (token.type !== 'name') return;
    if (isPunct(k - 1, '.') || isPunct(k - 1, '?.')) return;
    // A key of an object literal ({ name: ... }, not the middle of a ? :).
    if (isPunct(k + 1, ':') && (isPunct(k - 1, '{') || isPunct(k - 1, ','))) return;
    // A method's name: name(...) { ... }.
    if (isPunct(k + 1, '(') && match[k + 1] > 0 && isPunct(match[k + 1] + 1, '{') &&
        !isName(k - 1, 'function') && !isPunct(k - 1, '=') && !isPunct(k - 1, '(') && !isPunct(k - 1, '?') &&
        !isPunct(k - 1, ':') && !isName(k - 1, 'return')) return;
    // Set here: name = ..., name += ..., name++, ++name.
    const next = tokens[k + 1] && tokens[k + 1].type === 'punct' ? tokens[k + 1].value : '';
    const after = tokens[k + 2] && tokens[k + 2].type === 'punct' ? tokens[k + 2].value : '';
    const assigned = (next === '=' && after !== '=') || ('+-*/%&|^'.includes(next) && next !== '' && after === '=') ||
      ((next === '+' || next === '-') && after === next) || ((isPunct(k - 1, '+') && isPunct(k - 2, '+')) || (isPunct(k - 1, '-') && isPunct(k - 2, '-')));
    uses.push({ name: token.value, line: token.line, atLoad: !inFunction[k], assigned: assigned });
  });
  return { uses: uses, declared: declared };
}

// A file's text without its import and export lines, and what they say.
// lineMap[i] is the file's own line number of line i + 1 of the text.
function parseModuleLines(name, source) {
  const lines = source.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  const imports = [];
  const exports = [];
  const problems = [];
  const drop = new Set();
  for (let i = 0; i < lines.length; i++) {
    if (!/^(?:import|export)\b/.test(lines[i])) continue;
    let end = i;
    while (end < lines.length - 1 && !/;\s*$/.test(lines[end])) end++;
    const statement = lines.slice(i, end + 1).join(' ').replace(/\s+/g, ' ');
    const form = /^import \{([^}]*)\} from '([^']+)';$/.exec(statement) || /^export \{([^}]*)\};$/.exec(statement);
    if (!form) {
      problems.push(`player/sys/src/${name}:${i + 1}: import and export lines read import { a, b } from './file.js'; and export { a, b };`);
    } else {
      const names = form[1].split(',').map((item) => item.trim()).filter((item) => item);
      for (const item of names) {
        if (!/^[A-Za-z_$][\w$]*$/.test(item)) problems.push(`player/sys/src/${name}:${i + 1}: '${item}' is no plain name (no 'as' renaming)`);
      }
      if (statement.startsWith('import')) {
        // A path names a file under src/; a bare name, a package bundled by a
        // "bundle PACKAGE as NAME" line of src/ORDER.
        const from = form[2].startsWith('.') ? path.posix.normalize(path.posix.join(path.posix.dirname(name), form[2])) : `(bundle ${form[2]})`;
        imports.push({ from: from, path: form[2], names: names, line: i + 1 });
      } else {
        for (const item of names) exports.push({ name: item, line: i + 1 });
      }
    }
    const importing = lines[i].startsWith('import');
    for (let k = i; k <= end; k++) drop.add(k);
    // The blank line after the imports and the one before the exports go too.
    if (importing && lines[end + 1] === '' && !/^import\b/.test(lines[end + 2] || '')) drop.add(end + 1);
    if (!importing && i > 0 && lines[i - 1] === '' && !drop.has(i - 1)) drop.add(i - 1);
    i = end;
  }
  const kept = [];
  const lineMap = [];
  lines.forEach((line, i) => {
    if (drop.has(i)) return;
    kept.push(line);
    lineMap.push(i + 1);
  });
  return { text: kept.join('\n') + '\n', lineMap: lineMap, imports: imports, exports: exports, problems: problems };
}

// The problems of the import and export lines of pieces in load order, each
// { name, text (without the lines), lineMap, imports, exports, topLevel (its
// top-level names), groups (its group and those that group is compiled
// inside, innermost first; empty outside groups) }.
function checkModules(pieces) {
  const problems = [];
  const byName = new Map(pieces.map((piece, index) => [piece.name, Object.assign({ index: index }, piece)]));
  const where = (piece, line) => `player/sys/src/${piece.name}:${line}`;
  const sourceLine = (piece, line) => piece.lineMap[line - 1] || line;
  const visible = (from, to) => to.groups.length === 0 || from.groups.includes(to.groups[0]);
  // Files that load in one sequence: both outside groups, or in one group.
  const sameSequence = (a, b) => (a.groups[0] || null) === (b.groups[0] || null);
  for (const piece of byName.values()) {
    const top = new Set(piece.topLevel);
    for (const item of piece.exports) {
      if (!top.has(item.name)) problems.push(`${where(piece, item.line)}: exports ${item.name}, which it does not declare at its top level`);
    }
  }
  for (const piece of byName.values()) {
    if (piece.bundle) continue;
    const imported = new Map();
    const names = namesOf(piece.text);
    for (const item of piece.imports) {
      const from = byName.get(item.from);
      if (!from) {
        problems.push(`${where(piece, item.line)}: imports from '${item.path}', which is no file of src/ORDER`);
        for (const name of item.names) imported.set(name, null);
        continue;
      }
      const given = new Set(from.exports.map((e) => e.name));
      for (const name of item.names) {
        if (imported.has(name) || piece.topLevel.includes(name)) {
          problems.push(`${where(piece, item.line)}: ${name} is imported twice or also declared here`);
          continue;
        }
        imported.set(name, from);
        if (!given.has(name)) {
          problems.push(`${where(piece, item.line)}: ${from.name} does not export ${name}` +
            (from.topLevel.includes(name) ? ` (add it to its export line)` : ''));
        }
      }
      if (!visible(piece, from)) {
        const group = from.groups[0];
        problems.push(`${where(piece, item.line)}: ${from.name} belongs to the deferred group '${group}'; ` +
          `take its names through deferred('${group}')`);
        continue;
      }
      if (sameSequence(piece, from) && from.index > piece.index) {
        const early = names.uses.find((use) => use.atLoad && item.names.includes(use.name));
        if (early) {
          problems.push(`${where(piece, sourceLine(piece, early.line))}: ${early.name} is used as the file loads, but ` +
            `${from.name} comes later in src/ORDER; put ${piece.name} after it, or use ${early.name} only inside functions`);
        }
      }
    }
    // An imported variable is its file's to set (through a function of that
    // file); here it is only read.
    for (const use of names.uses) {
      if (use.assigned && imported.get(use.name) && !names.declared.has(use.name)) {
        problems.push(`${where(piece, sourceLine(piece, use.line))}: ${use.name} is set here, but it is ${imported.get(use.name).name}'s; ` +
          `set it through a function of that file`);
      }
    }
    // Names of other files that this one reads without importing them.
    const others = new Map();
    for (const other of byName.values()) {
      if (other === piece || !visible(piece, other)) continue;
      for (const name of other.topLevel) if (!others.has(name)) others.set(name, other);
    }
    const reported = new Set();
    for (const use of names.uses) {
      const owner = others.get(use.name);
      if (!owner || imported.has(use.name) || piece.topLevel.includes(use.name) || names.declared.has(use.name) || reported.has(use.name)) continue;
      reported.add(use.name);
      let relative = path.posix.relative(path.posix.dirname(piece.name), owner.name);
      if (!relative.startsWith('.')) relative = './' + relative;
      problems.push(`${where(piece, sourceLine(piece, use.line))}: ${use.name} is declared by ${owner.name}; ` +
        `import it: import { ${use.name} } from '${relative}';`);
    }
  }
  return problems;
}

module.exports = { tokenize: tokenize, namesOf: namesOf, parseModuleLines: parseModuleLines, checkModules: checkModules };
