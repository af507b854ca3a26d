// The lint of the stock bootstrap's sources (player/sys/src/): each file is
// read as the module its import and export lines make it, so that a name it
// uses without declaring or importing it (no-undef), and a name it declares
// or imports and never uses (no-unused-vars), are found where they stand.
// The build (tools/build-bootstrap.js) checks the imports against the other
// files' exports and the order of src/ORDER.
//
// ESLint is pinned by package-lock.json here and installed with npm ci when
// it is missing.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const here = __dirname;
const SOURCES = path.join(here, '..', '..', '..', 'sys', 'src');

function ensureEslint() {
  if (fs.existsSync(path.join(here, 'node_modules', 'eslint', 'package.json'))) return;
  console.log('installing eslint with npm ci');
  const result = spawnSync('npm', ['ci', '--no-audit', '--no-fund'], { cwd: here, stdio: 'inherit' });
  if (result.status !== 0) {
    console.error(`npm ci failed in ${here} (is npm installed and the npm registry reachable?)`);
    process.exit(1);
  }
}

// What a file may name without declaring or importing it: the language's own
// globals (from ecmaVersion), WebAssembly, and `global`, the parameter of the
// one function scope the build puts every file in (the global object).
const CONFIG = [{
  files: ['**/*.js'],
  languageOptions: {
    ecmaVersion: 'latest',
    sourceType: 'module',
    globals: { global: 'readonly', WebAssembly: 'readonly' },
  },
  linterOptions: { reportUnusedDisableDirectives: 'error' },
  rules: {
    'no-undef': 'error',
    // A file sets another's variable through a function of that file.
    'no-import-assign': 'error',
    // Parameters stay as the interfaces name them, used or not.
    'no-unused-vars': ['error', { vars: 'all', args: 'none', caughtErrors: 'none' }],
  },
}];

// Faults the lint must find, tried first: a lint that finds none of them
// (its rules or its files misconfigured) fails.
const FAULTS = [
  ['a name used without its import', 'const a = missingName + 1;\n\nexport { a };\n', 'no-undef'],
  ['an import never used', "import { GL } from './constants.js';\n\nconst a = 1;\n\nexport { a };\n", 'no-unused-vars'],
  ['a top-level name neither used nor exported', 'const a = 1;\n', 'no-unused-vars'],
  ["another file's variable set here", "import { b } from './b.js';\n\nb = 2;\n", 'no-import-assign'],
];

async function main() {
  ensureEslint();
  const { ESLint } = require(path.join(here, 'node_modules', 'eslint'));
  const eslint = new ESLint({ cwd: SOURCES, overrideConfigFile: true, overrideConfig: CONFIG });
  let failed = false;
  for (const [what, text, rule] of FAULTS) {
    const [result] = await eslint.lintText(text, { filePath: path.join(SOURCES, 'webgl', 'fault.js') });
    if (!result.messages.some((message) => message.ruleId === rule)) {
      console.error(`the lint does not find ${what} (${rule}): ${JSON.stringify(result.messages.map((m) => m.message))}`);
      failed = true;
    }
  }
  // The last file ends the build's function scope with the script's
  // completion value (return ... at column 0), read here as an expression.
  const results = [];
  for (const name of fs.readdirSync(SOURCES, { recursive: true }).filter((n) => n.endsWith('.js')).sort()) {
    const file = path.join(SOURCES, name);
    const text = fs.readFileSync(file, 'utf8').replace(/^return /gm, 'void   ');
    results.push(...await eslint.lintText(text, { filePath: file }));
  }
  let problems = 0;
  for (const result of results) {
    for (const message of result.messages) {
      problems++;
      const where = path.relative(path.join(here, '..', '..', '..', '..'), result.filePath);
      console.error(`${where}:${message.line}:${message.column}: ${message.message} (${message.ruleId || 'syntax'})`);
    }
  }
  console.log(`${results.length} files linted, ${problems} problems`);
  return problems || failed ? 1 : 0;
}

main().then((status) => { process.exitCode = status; }, (error) => { console.error(error); process.exitCode = 1; });
