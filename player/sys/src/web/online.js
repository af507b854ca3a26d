// ---------------------------------------------------------------------------
// navigator.onLine and the window's online and offline events, as far as the
// host knows; and the network's events, taken from the host once a frame.

import { rawUtils } from '../core/raw.js';
import { Event, dispatchEventOn } from '../dom/events.js';
import { windowNode } from '../dom/document.js';
import { deferred } from '../core/deferred.js';

// null until first asked; false for a host without a network.
let hostOnline = null;

function networkOnline() {
  if (hostOnline === null) hostOnline = typeof rawUtils.netOnline === 'function' && rawUtils.netOnline() === true;
  return hostOnline;
}

function setHostOnline(online) {
  const before = networkOnline();
  hostOnline = online;
  if (before !== online) dispatchEventOn(windowNode, new Event(online ? 'online' : 'offline'));
}

// What the host finished since the last frame goes to its requests and
// sockets (which live in the web group: with none made, only a change of
// the online state can come, and that compiles it).
function takeNetworkEvents() {
  if (typeof rawUtils.netPoll !== 'function') return;
  const batch = rawUtils.netPoll();
  if (batch instanceof ArrayBuffer) deferred('web').deliverNetworkEvents(batch);
}

export { networkOnline, setHostOnline, takeNetworkEvents };
