// ESLint's settings for the project's JavaScript (web/test/lint.sh, run by `make lint` and
// `make test-web`): the page's script run before the program, the data folder's IndexedDB side,
// the service worker, the browser tests and the browser benchmark. The packages come from web/test/package-lock.json,
// installed outside the clone; lint.sh points NODE_PATH at them.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

// What Emscripten's loader gives the scripts it runs with the program (--pre-js, --js-library).
const emscripten = {
  Module: 'writable',
  Asyncify: 'readonly',
  FS: 'readonly',
  IDBFS: 'readonly',
  HEAPU8: 'readonly',
  UTF8ToString: 'readonly',
  stringToUTF8: 'readonly',
  lengthBytesUTF8: 'readonly',
  addRunDependency: 'readonly',
  removeRunDependency: 'readonly',
  ccall: 'readonly',
  cwrap: 'readonly',
  ENV: 'readonly',
};

module.exports = [
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
      'no-empty': ['error', { allowEmptyCatch: true }],
    },
  },
  {
    files: ['platform/web/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...emscripten },
    },
  },
  {
    files: ['web/sw.js.in'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    // Node scripts; the functions they hand to the page run in the browser, beside the program.
    files: ['web/test/*.js', 'bench/*.js'],
    languageOptions: {
      sourceType: 'commonjs',
      globals: { ...globals.node, ...globals.browser, ...emscripten },
    },
  },
  {
    files: ['eslint.config.cjs'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
];
