// SPDX-License-Identifier: MIT
// Stands in for the signing library the NATS client carries: the page holds no key and
// signs nothing (the relay's tokens are bearer tokens), so the page's bundle leaves it out.
function refuse() {
  throw new Error('the page holds no keys and signs nothing');
}
const none = { randomBytes: refuse, scalarMult: { base: refuse }, box: Object.assign(refuse, { open: refuse }) };
none.sign = Object.assign(refuse, { keyPair: { fromSeed: refuse }, detached: Object.assign(refuse, { verify: refuse }) });
export default none;
