// SPDX-License-Identifier: MIT
// The relay's keys: the operator and the rooms' account, made at the first start into a state
// directory that only this user may read, and the JWTs nats-server trusts them by.
import { createAccount, createOperator, fromSeed } from "@nats-io/nkeys";
import { encodeAccount, encodeOperator } from "@nats-io/jwt";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const KEYS_FILE = "keys.json";

// Creates the directory (0700) or tightens one that others may enter: it holds the signing keys.
function ensurePrivateDir(dir) {
  fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  const st = fs.statSync(dir);
  if (!st.isDirectory()) throw new Error(`${dir} is not a directory`);
  if ((st.mode & 0o077) !== 0) fs.chmodSync(dir, 0o700);
}

function readSeeds(file) {
  let seeds;
  try {
    seeds = JSON.parse(fs.readFileSync(file, "utf8"));
  } catch (e) {
    if (e.code === "ENOENT") return null;
    throw new Error(`cannot read the relay's keys in ${file}: ${e.message}`);
  }
  if ((fs.statSync(file).mode & 0o077) !== 0) fs.chmodSync(file, 0o600);
  for (const k of ["operator", "account", "system"]) {
    if (typeof seeds[k] !== "string") throw new Error(`${file} holds no ${k} key`);
  }
  return seeds;
}

// The keys of the state directory, made when there are none yet.
export function loadOrCreateKeys(stateDir) {
  ensurePrivateDir(stateDir);
  const file = path.join(stateDir, KEYS_FILE);
  let seeds = readSeeds(file);
  let created = false;
  if (!seeds) {
    const dec = new TextDecoder();
    seeds = {
      operator: dec.decode(createOperator().getSeed()),
      account: dec.decode(createAccount().getSeed()),
      system: dec.decode(createAccount().getSeed()),
    };
    // Two relays started at once on one directory agree on the keys: the first written wins.
    const tmp = `${file}.${process.pid}.tmp`;
    fs.writeFileSync(tmp, JSON.stringify(seeds, null, 1) + "\n", { mode: 0o600 });
    try {
      fs.linkSync(tmp, file);
      created = true;
    } catch (e) {
      if (e.code !== "EEXIST") throw e;
    } finally {
      fs.unlinkSync(tmp);
    }
    if (!created) return loadOrCreateKeys(stateDir);
  }
  const enc = new TextEncoder();
  return {
    created,
    operator: fromSeed(enc.encode(seeds.operator)),
    account: fromSeed(enc.encode(seeds.account)),
    system: fromSeed(enc.encode(seeds.system)),
  };
}

// The limits of an account that nats-server would otherwise read as zero.
function accountLimits(maxConnections, maxPayload) {
  return {
    subs: -1,
    data: -1,
    payload: maxPayload,
    imports: 0,
    exports: 0,
    wildcards: true,
    conn: maxConnections,
    leaf: 0,
    mem_storage: 0,
    disk_storage: 0,
    streams: 0,
    consumer: 0,
  };
}

// The operator's JWT and the accounts' JWTs signed by it, for the server's configuration.
export async function trustJwts(keys, { maxConnections, maxPayload }) {
  const system = keys.system.getPublicKey();
  const operatorJwt = await encodeOperator("estatium", keys.operator, { system_account: system });
  const accountJwt = await encodeAccount(
    "estatium-rooms",
    keys.account,
    { limits: accountLimits(maxConnections, maxPayload) },
    { signer: keys.operator },
  );
  const systemJwt = await encodeAccount(
    "estatium-system",
    keys.system,
    { limits: accountLimits(-1, -1) },
    { signer: keys.operator },
  );
  return {
    operatorJwt,
    account: keys.account.getPublicKey(),
    accountJwt,
    systemAccount: system,
    systemJwt,
  };
}

// The DER header of a PKCS #8 ed25519 private key, before its 32-byte seed.
const PKCS8_ED25519 = Buffer.from("302e020100300506032b657004220420", "hex");

// A key pair of nkeys that signs through Node's own ed25519 (OpenSSL): the same signatures as
// nkeys' JavaScript ones, which take milliseconds each, in microseconds. The room service signs
// six tokens a room with the account's key.
export function nativeSigner(kp) {
  const publicKey = kp.getPublicKey();
  const privateKey = kp.getPrivateKey();
  const key = crypto.createPrivateKey({
    key: Buffer.concat([PKCS8_ED25519, Buffer.from(kp.getRawSeed())]),
    format: "der",
    type: "pkcs8",
  });
  return {
    getPublicKey: () => publicKey,
    getPrivateKey: () => privateKey,
    sign: (data) => new Uint8Array(crypto.sign(null, data, key)),
  };
}
