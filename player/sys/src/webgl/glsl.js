// ---------------------------------------------------------------------------
// Shader declarations. OpenGL ES reports active uniforms and attributes only
// through calls that _gl lacks, so the context derives them from the shader
// sources: a preprocessor for the usual directives (#define with and without
// parameters, #undef, #if/#ifdef/#ifndef/#elif/#else/#endif, defined()), then
// the global uniform and attribute declarations, structs and arrays included.
// The program then confirms each candidate with getUniformLocation or
// getAttribLocation, which also gives the active size of arrays.

import { GL } from './constants.js';

// GLSL ES 3.00's types are added with WebGL 2 (glsl2.js).
const GLSL_TYPES = {
  float: GL.FLOAT, vec2: GL.FLOAT_VEC2, vec3: GL.FLOAT_VEC3, vec4: GL.FLOAT_VEC4,
  int: GL.INT, ivec2: GL.INT_VEC2, ivec3: GL.INT_VEC3, ivec4: GL.INT_VEC4,
  bool: GL.BOOL, bvec2: GL.BOOL_VEC2, bvec3: GL.BOOL_VEC3, bvec4: GL.BOOL_VEC4,
  mat2: GL.FLOAT_MAT2, mat3: GL.FLOAT_MAT3, mat4: GL.FLOAT_MAT4,
  sampler2D: GL.SAMPLER_2D, samplerCube: GL.SAMPLER_CUBE,
};

// Per uniform/attribute type: scalar kind, components, attribute slots taken.
// GLSL ES 3.00's are added with WebGL 2 (glsl2.js).
const TYPE_INFO = (function () {
  const info = {};
  const add = function (type, kind, components, slots) { info[type] = { kind: kind, components: components, slots: slots }; };
  add(GL.FLOAT, 'f', 1, 1); add(GL.FLOAT_VEC2, 'f', 2, 1); add(GL.FLOAT_VEC3, 'f', 3, 1); add(GL.FLOAT_VEC4, 'f', 4, 1);
  add(GL.INT, 'i', 1, 1); add(GL.INT_VEC2, 'i', 2, 1); add(GL.INT_VEC3, 'i', 3, 1); add(GL.INT_VEC4, 'i', 4, 1);
  add(GL.BOOL, 'b', 1, 1); add(GL.BOOL_VEC2, 'b', 2, 1); add(GL.BOOL_VEC3, 'b', 3, 1); add(GL.BOOL_VEC4, 'b', 4, 1);
  add(GL.FLOAT_MAT2, 'm', 4, 2); add(GL.FLOAT_MAT3, 'm', 9, 3); add(GL.FLOAT_MAT4, 'm', 16, 4);
  add(GL.SAMPLER_2D, 's', 1, 1); add(GL.SAMPLER_CUBE, 's', 1, 1);
  return info;
})();

const GLSL_TOKEN = /([A-Za-z_]\w*)|(0[xX][0-9a-fA-F]+[uU]?|\d+\.?\d*(?:[eE][+-]?\d+)?[a-zA-Z]?|\.\d+(?:[eE][+-]?\d+)?[a-zA-Z]?)|(##|#|&&|\|\||\^\^|<<|>>|[<>=!+\-*\/%&|^]=|\+\+|--|[{}()\[\];,=.+\-*\/%<>!~^&|?:])|(\S)/g;

function glslTokens(text) {
  const tokens = [];
  GLSL_TOKEN.lastIndex = 0;
  let match;
  while ((match = GLSL_TOKEN.exec(text)) !== null) tokens.push(match[0]);
  return tokens;
}

function stripGlslComments(source) {
  let out = '';
  let i = 0;
  const n = source.length;
  while (i < n) {
    const c = source[i];
    if (c === '/' && source[i + 1] === '/') {
      while (i < n && source[i] !== '\n') i++;
      out += ' ';
    } else if (c === '/' && source[i + 1] === '*') {
      i += 2;
      out += ' ';
      while (i < n && !(source[i] === '*' && source[i + 1] === '/')) { if (source[i] === '\n') out += '\n'; i++; }
      i += 2;
    } else {
      out += c;
      i++;
    }
  }
  return out.replace(/\\\r?\n/g, '');
}

// WebGL gives variables that a shader declares without a value the value
// zero (GLSL ES leaves them undefined, and GLs do leave garbage in them):
// every declaration of a scalar, vector or matrix without an initializer,
// global or local, gets a zero one. Struct members are left alone, and so
// are arrays and variables of struct types. Comments are dropped, lines kept.
function zeroValueOf(type) {
  switch (type) {
    case 'float': return '0.0';
    case 'int': return '0';
    case 'bool': return 'false';
    case 'uint': return '0u';
  }
  const vector = /^([ibu]?)vec[234]$/.exec(type);
  if (vector) return type + '(' + { '': '0.0', i: '0', b: 'false', u: '0u' }[vector[1]] + ')';
  return type + '(0.0)';
}

function zeroInitializeVariables(source) {
  const blocks = [];   // 'struct' or 'block' for every open brace
  let pendingStruct = false;
  const declaration = /^(\s*)((?:(?:highp|mediump|lowp)\s+)?)(float|int|uint|bool|[ibu]?vec[234]|mat[234](?:x[234])?)\s+([A-Za-z_]\w*(?:\s*,\s*[A-Za-z_]\w*)*)\s*$/;
  // The members of a uniform (or in/out) block are no variables to set.
  const interfaceBlock = /\b(struct|(?:uniform|in|out|buffer)\s+[A-Za-z_]\w*\s*$)/;
  const statement = function (text) {
    if (blocks[blocks.length - 1] === 'struct') return text;
    return text.replace(declaration, function (all, space, precision, type, names) {
      const zero = zeroValueOf(type);
      return space + precision + type + ' ' + names.split(',').map(function (n) { return n.trim() + ' = ' + zero; }).join(', ');
    });
  };
  return stripGlslComments(source).split('\n').map(function (line) {
    if (/^\s*#/.test(line)) return line;
    let out = '', segment = '';
    for (const c of line) {
      if (c === ';') { out += statement(segment) + ';'; segment = ''; }
      else if (c === '{') { blocks.push(pendingStruct || interfaceBlock.test(segment) ? 'struct' : 'block'); pendingStruct = false; out += segment + c; segment = ''; }
      else if (c === '}') { blocks.pop(); out += segment + c; segment = ''; }
      else segment += c;
    }
    if (interfaceBlock.test(segment)) pendingStruct = true;
    return out + segment;
  }).join('\n');
}

function isIdentifier(token) { return /^[A-Za-z_]\w*$/.test(token); }

// Expands macros in a token list. `disabled` holds the macros being expanded,
// which do not expand again inside themselves.
function expandMacros(tokens, macros, disabled) {
  const out = [];
  for (let i = 0; i < tokens.length; i++) {
    const token = tokens[i];
    const macro = isIdentifier(token) && !disabled.has(token) ? macros.get(token) : undefined;
    if (!macro) { out.push(token); continue; }
    if (macro.params === null) {
      disabled.add(token);
      for (const t of expandMacros(macro.body, macros, disabled)) out.push(t);
      disabled.delete(token);
      continue;
    }
    if (tokens[i + 1] !== '(') { out.push(token); continue; }
    const args = [];
    let depth = 0;
    let current = [];
    let j = i + 2;
    for (; j < tokens.length; j++) {
      const t = tokens[j];
      if (t === '(') depth++;
      if (t === ')') {
        if (depth === 0) break;
        depth--;
      }
      if (t === ',' && depth === 0) { args.push(current); current = []; continue; }
      current.push(t);
    }
    if (j >= tokens.length) { out.push(token); continue; }
    if (current.length || args.length) args.push(current);
    const expandedArgs = args.map(function (a) { return expandMacros(a, macros, disabled); });
    const body = [];
    for (let k = 0; k < macro.body.length; k++) {
      const t = macro.body[k];
      const p = macro.params.indexOf(t);
      if (p >= 0) { for (const a of expandedArgs[p] || []) body.push(a); }
      else if (t !== '##') body.push(t);
    }
    disabled.add(token);
    for (const t of expandMacros(body, macros, disabled)) out.push(t);
    disabled.delete(token);
    i = j;
  }
  return out;
}

// Integer constant expressions of #if and of array sizes.
function evaluateIntegerExpression(tokens, lookup) {
  let pos = 0;
  const peek = function () { return tokens[pos]; };
  const next = function () { return tokens[pos++]; };
  const BINARY = {
    '||': 1, '&&': 2, '|': 3, '^': 4, '&': 5, '==': 6, '!=': 6, '<': 7, '>': 7, '<=': 7, '>=': 7,
    '<<': 8, '>>': 8, '+': 9, '-': 9, '*': 10, '/': 10, '%': 10,
  };
  function primary() {
    const t = next();
    if (t === undefined) throw new SyntaxError('unexpected end of expression');
    if (t === '(') { const v = ternary(); if (next() !== ')') throw new SyntaxError('missing )'); return v; }
    if (t === '-') return -primary() | 0;
    if (t === '+') return primary();
    if (t === '!') return primary() ? 0 : 1;
    if (t === '~') return ~primary();
    if (/^0[xX]/.test(t)) return parseInt(t, 16) | 0;
    if (/^\d/.test(t)) return (/^0\d/.test(t) ? parseInt(t, 8) : parseInt(t, 10)) | 0;
    if (isIdentifier(t)) {
      if (t === 'true') return 1;
      if (t === 'false') return 0;
      const v = lookup ? lookup(t) : undefined;
      return v === undefined ? 0 : v | 0;
    }
    throw new SyntaxError('unexpected ' + t);
  }
  function binary(minimum) {
    let left = primary();
    for (;;) {
      const op = peek();
      const precedence = BINARY[op];
      if (precedence === undefined || precedence < minimum) return left;
      next();
      const right = binary(precedence + 1);
      switch (op) {
        case '||': left = left || right ? 1 : 0; break;
        case '&&': left = left && right ? 1 : 0; break;
        case '|': left |= right; break;
        case '^': left ^= right; break;
        case '&': left &= right; break;
        case '==': left = left === right ? 1 : 0; break;
        case '!=': left = left !== right ? 1 : 0; break;
        case '<': left = left < right ? 1 : 0; break;
        case '>': left = left > right ? 1 : 0; break;
        case '<=': left = left <= right ? 1 : 0; break;
        case '>=': left = left >= right ? 1 : 0; break;
        case '<<': left <<= right; break;
        case '>>': left >>= right; break;
        case '+': left = left + right | 0; break;
        case '-': left = left - right | 0; break;
        case '*': left = Math.imul(left, right); break;
        case '/': left = right ? left / right | 0 : 0; break;
        case '%': left = right ? left % right | 0 : 0; break;
      }
    }
  }
  function ternary() {
    const condition = binary(1);
    if (peek() !== '?') return condition;
    next();
    const a = ternary();
    if (next() !== ':') throw new SyntaxError('missing :');
    const b = ternary();
    return condition ? a : b;
  }
  const value = ternary();
  if (pos !== tokens.length) throw new SyntaxError('unexpected ' + tokens[pos]);
  return value;
}

// The source as the compiler sees it: directives applied, inactive sections
// dropped, macros expanded. `predefined` maps macro names to values.
function preprocessGlsl(source, predefined) {
  const macros = new Map();
  macros.set('GL_ES', { params: null, body: ['1'] });
  macros.set('__VERSION__', { params: null, body: ['100'] });
  for (const name of Object.keys(predefined || {})) macros.set(name, { params: null, body: glslTokens(String(predefined[name])) });
  const lines = stripGlslComments(String(source)).split('\n');
  const stack = [];   // {active, taken, parentActive}
  let active = true;
  const out = [];
  for (let number = 0; number < lines.length; number++) {
    const line = lines[number];
    const directive = /^\s*#\s*(\w*)(.*)$/.exec(line);
    if (!directive) {
      if (active) {
        const tokens = glslTokens(line);
        out.push(tokens.length && macros.size ? expandMacros(tokens, macros, new Set()).join(' ') : tokens.join(' '));
      } else {
        out.push('');
      }
      continue;
    }
    out.push('');
    const name = directive[1];
    const rest = directive[2];
    const condition = function () {
      const tokens = glslTokens(rest);
      const replaced = [];
      for (let i = 0; i < tokens.length; i++) {
        if (tokens[i] === 'defined') {
          let id = tokens[i + 1];
          if (id === '(') { id = tokens[i + 2]; i += 3; } else { i += 1; }
          replaced.push(macros.has(id) ? '1' : '0');
        } else {
          replaced.push(tokens[i]);
        }
      }
      try {
        return evaluateIntegerExpression(expandMacros(replaced, macros, new Set()), null) !== 0;
      } catch (e) {
        return false;
      }
    };
    switch (name) {
      case 'ifdef':
      case 'ifndef':
      case 'if': {
        let value = false;
        if (active) {
          const id = rest.trim().split(/\s+/)[0];
          value = name === 'ifdef' ? macros.has(id) : name === 'ifndef' ? !macros.has(id) : condition();
        }
        stack.push({ parentActive: active, taken: value });
        active = active && value;
        break;
      }
      case 'elif': {
        const top = stack[stack.length - 1];
        if (!top) break;
        if (top.parentActive && !top.taken && condition()) { top.taken = true; active = true; }
        else active = false;
        break;
      }
      case 'else': {
        const top = stack[stack.length - 1];
        if (!top) break;
        active = top.parentActive && !top.taken;
        top.taken = true;
        break;
      }
      case 'endif': {
        const top = stack.pop();
        if (top) active = top.parentActive;
        break;
      }
      case 'define': {
        if (!active) break;
        const m = /^\s+([A-Za-z_]\w*)(\(([^)]*)\))?(.*)$/.exec(rest);
        if (!m) break;
        const params = m[2] ? m[3].split(',').map(function (p) { return p.trim(); }).filter(Boolean) : null;
        macros.set(m[1], { params: params, body: glslTokens(m[4]) });
        break;
      }
      case 'undef':
        if (active) macros.delete(rest.trim());
        break;
      default:
        // #version, #extension, #pragma, #line, #error: no effect on declarations.
        break;
    }
  }
  return out.join('\n');
}

// Global declarations of preprocessed text: uniforms and attributes with
// their type (a GLSL type name or a struct), and the array size expression.
function parseGlslDeclarations(text) {
  const tokens = glslTokens(text);
  const structs = new Map();
  const constants = new Map();
  const uniforms = [];
  const attributes = [];
  const QUALIFIERS = { invariant: 1, const: 1, uniform: 1, attribute: 1, varying: 1, highp: 1, mediump: 1, lowp: 1 };

  function evaluateSize(expression) {
    if (!expression.length) return 0;
    try {
      return evaluateIntegerExpression(expression, function (name) { return constants.get(name); });
    } catch (e) {
      return 0;
    }
  }

  // Reads one statement from `list` starting at `start`; a struct body is
  // collected as a nested token list. Returns [statement, next index].
  function readStatement(list, start) {
    const statement = [];
    let i = start;
    while (i < list.length) {
      const t = list[i];
      if (t === ';') return [statement, i + 1, false];
      if (t === '{') {
        const isStruct = statement.indexOf('struct') >= 0 && statement.indexOf('(') < 0;
        let depth = 1;
        const body = [];
        i++;
        while (i < list.length && depth > 0) {
          if (list[i] === '{') depth++;
          else if (list[i] === '}') { depth--; if (depth === 0) break; }
          body.push(list[i]);
          i++;
        }
        i++;
        if (!isStruct) return [statement, i, true];
        statement.push({ body: body });
        continue;
      }
      statement.push(t);
      i++;
    }
    return [statement, i, false];
  }

  function parseMembers(body) {
    const members = [];
    let i = 0;
    while (i < body.length) {
      const read = readStatement(body, i);
      i = read[1];
      const declaration = parseStatement(read[0]);
      if (declaration) for (const d of declaration.declarators) members.push({ name: d.name, type: declaration.type, arraySize: d.arraySize });
    }
    return members;
  }

  // [qualifiers] type declarator (, declarator)* where type may be a struct
  // definition; declarator: name [ '[' size ']' ] [ '=' initializer ].
  function parseStatement(statement) {
    let i = 0;
    const qualifiers = [];
    while (i < statement.length && typeof statement[i] === 'string' && QUALIFIERS[statement[i]]) qualifiers.push(statement[i++]);
    if (statement[i] === 'precision') return null;
    let type = statement[i++];
    if (type === 'struct') {
      let name = null;
      if (typeof statement[i] === 'string' && isIdentifier(statement[i])) name = statement[i++];
      const body = statement[i++];
      if (!body || typeof body !== 'object') return null;
      type = { name: name, members: parseMembers(body.body) };
      if (name) structs.set(name, type);
    } else if (typeof type !== 'string' || !isIdentifier(type)) {
      return null;
    } else if (structs.has(type)) {
      type = structs.get(type);
    } else if (!(type in GLSL_TYPES)) {
      return null;
    }
    const declarators = [];
    while (i < statement.length) {
      const name = statement[i++];
      if (typeof name !== 'string' || !isIdentifier(name)) return null;
      if (statement[i] === '(') return null;   // a function prototype
      let arraySize = 0;
      if (statement[i] === '[') {
        const expression = [];
        i++;
        let depth = 0;
        while (i < statement.length && !(statement[i] === ']' && depth === 0)) {
          if (statement[i] === '[') depth++;
          if (statement[i] === ']') depth--;
          expression.push(statement[i++]);
        }
        i++;
        arraySize = evaluateSize(expression);
        if (arraySize <= 0) arraySize = -1;   // unknown: the program probes it
      }
      let initializer = null;
      if (statement[i] === '=') {
        initializer = [];
        i++;
        let depth = 0;
        while (i < statement.length && !(statement[i] === ',' && depth === 0)) {
          if (statement[i] === '(') depth++;
          if (statement[i] === ')') depth--;
          initializer.push(statement[i++]);
        }
      }
      declarators.push({ name: name, arraySize: arraySize, initializer: initializer });
      if (statement[i] === ',') i++;
      else if (i < statement.length) return null;
    }
    return { qualifiers: qualifiers, type: type, declarators: declarators };
  }

  let i = 0;
  while (i < tokens.length) {
    const read = readStatement(tokens, i);
    i = read[1];
    if (read[2]) continue;   // a function body
    const declaration = parseStatement(read[0]);
    if (!declaration) continue;
    const q = declaration.qualifiers;
    for (const d of declaration.declarators) {
      if (q.indexOf('uniform') >= 0) uniforms.push({ name: d.name, type: declaration.type, arraySize: d.arraySize });
      else if (q.indexOf('attribute') >= 0) attributes.push({ name: d.name, type: declaration.type, arraySize: d.arraySize });
      else if (q.indexOf('const') >= 0 && declaration.type === 'int' && d.initializer) {
        try {
          constants.set(d.name, evaluateIntegerExpression(d.initializer, function (n) { return constants.get(n); }));
        } catch (e) {
          // not a constant that can be used
        }
      }
    }
  }
  return { uniforms: uniforms, attributes: attributes };
}

// The leaves of a uniform declaration, as GL names them: "u", "arr[0]" with
// its declared size, "s.member", "structs[1].member".
function uniformLeaves(declaration) {
  const leaves = [];
  (function walk(prefix, type, arraySize) {
    if (typeof type === 'string') {
      const glType = GLSL_TYPES[type];
      if (arraySize) leaves.push({ base: prefix, name: prefix + '[0]', type: glType, declaredSize: arraySize, array: true });
      else leaves.push({ base: prefix, name: prefix, type: glType, declaredSize: 1, array: false });
      return;
    }
    if (arraySize > 0) {
      for (let i = 0; i < arraySize; i++) for (const m of type.members) walk(prefix + '[' + i + '].' + m.name, m.type, m.arraySize);
    } else if (arraySize === 0) {
      for (const m of type.members) walk(prefix + '.' + m.name, m.type, m.arraySize);
    }
  })(declaration.name, declaration.type, declaration.arraySize);
  return leaves;
}

export { GLSL_TYPES, TYPE_INFO, zeroInitializeVariables, preprocessGlsl, parseGlslDeclarations, uniformLeaves };
