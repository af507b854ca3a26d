// ---------------------------------------------------------------------------
// WebGL 2's interface object, made once every file of the context has put
// its members on the class: the constants, and every WebGL 1 member that WebGL 2
// does not replace.

import { beforeManyProperties } from '../core/raw.js';
import { GL2 } from './constants2.js';
import { WEBGL1, WebGL2RenderingContext } from './context2.js';

// The constants, WebGL 1's and WebGL 2's, on the constructor first, while
// it is in dictionary mode: the engine gives a class's constructor fast mode
// again when a loop reads a property of it (WebGL2RenderingContext.prototype
// below), and each of the constants then took a new layout (8 ms).
beforeManyProperties(WebGL2RenderingContext);
for (const name of Object.keys(GL2)) Object.defineProperty(WebGL2RenderingContext, name, { value: GL2[name], enumerable: true });

// Every WebGL 1 member that WebGL 2 does not replace, on its own prototype
// (in dictionary mode first: the constants among them are hundreds), then
// its constants. The interface's name (Symbol.toStringTag, which WebGL 1's
// prototype has by now) is its own.
beforeManyProperties(WebGL2RenderingContext.prototype);
for (const key of Reflect.ownKeys(WEBGL1)) {
  if (key === 'constructor' || key === Symbol.toStringTag || Object.prototype.hasOwnProperty.call(WebGL2RenderingContext.prototype, key)) continue;
  Object.defineProperty(WebGL2RenderingContext.prototype, key, Object.getOwnPropertyDescriptor(WEBGL1, key));
}
for (const name of Object.keys(GL2)) Object.defineProperty(WebGL2RenderingContext.prototype, name, { value: GL2[name], enumerable: true });
