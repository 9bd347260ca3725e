// SPDX-License-Identifier: MIT
// Rooms and their tokens: a room is a random code; each seat, the host and the onlookers get a
// bearer JWT, signed by the rooms' account, that lets them publish and subscribe to their own
// subjects of that room alone, and that expires with the room.
import { fromPublic, Prefix } from "@nats-io/nkeys";
// nkeys' own encoding of a public key (the package exports no name for it).
import { Codec } from "@nats-io/nkeys/lib/codec.js";
import { encodeUser } from "@nats-io/jwt";
import crypto from "node:crypto";
import { nativeSigner } from "./keys.mjs";

export const SEATS = 4;
export const TOKEN_PAYLOAD = 64 * 1024;
export const TOKEN_SUBS = 8;

// 16 bytes from the system's random source, base64url without padding: 22 characters that are
// all legal in a NATS subject token (no '.', '*' or '>').
export function newRoomCode() {
  return crypto.randomBytes(16).toString("base64url");
}

// The subjects each kind of member may publish and subscribe to.
export function permissions(room, seat) {
  const p = `est.${room}`;
  if (seat === "host") {
    return { pub: [`${p}.screen`, `${p}.ctl`], sub: [`${p}.keys.*`, `${p}.sync`] };
  }
  if (seat === "onlooker") return { pub: [`${p}.sync`], sub: [`${p}.screen`, `${p}.ctl`] };
  return { pub: [`${p}.keys.${seat}`, `${p}.sync`], sub: [`${p}.screen`, `${p}.ctl`] };
}

// A new user's public key, from a key pair Node makes; its private half is thrown away at
// once, as a bearer token never signs with it.
function newUserKey() {
  const { publicKey } = crypto.generateKeyPairSync("ed25519");
  const raw = Buffer.from(publicKey.export({ format: "jwk" }).x, "base64url");
  return fromPublic(new TextDecoder().decode(Codec.encode(Prefix.User, raw)));
}

// One member's token: a user of its own with the member's permissions and the room's expiry,
// signed by `signer` (the account's key, see nativeSigner).
export async function memberToken(signer, room, seat, expires) {
  const perms = permissions(room, seat);
  return encodeUser(
    `est ${room} ${seat}`,
    newUserKey(),
    signer,
    {
      pub: { allow: perms.pub, deny: [] },
      sub: { allow: perms.sub, deny: [] },
      bearer_token: true,
      payload: TOKEN_PAYLOAD,
      subs: TOKEN_SUBS,
      data: -1,
      allowed_connection_types: ["STANDARD", "WEBSOCKET"],
    },
    { exp: expires },
  );
}

// The open rooms of this service: their number is capped, in all and for each address that
// opens them, and a room is forgotten when it expires.
export class Rooms {
  constructor({ account, maxRooms, perAddress = Infinity, roomSeconds, now = () => Math.floor(Date.now() / 1000) }) {
    this.signer = nativeSigner(account);
    this.maxRooms = maxRooms;
    this.perAddress = perAddress;
    this.roomSeconds = roomSeconds;
    this.now = now;
    this.open = new Map(); // room code -> { expires (unix seconds), address }
    this.byAddress = new Map(); // address -> rooms open
  }

  sweep() {
    const t = this.now();
    for (const [room, r] of this.open) {
      if (r.expires > t) continue;
      this.open.delete(room);
      const n = this.byAddress.get(r.address) - 1;
      if (n > 0) this.byAddress.set(r.address, n);
      else this.byAddress.delete(r.address);
    }
  }

  get count() {
    this.sweep();
    return this.open.size;
  }

  // A new room with every member's token, or { refused: "full" } when as many rooms are open
  // as allowed, { refused: "address" } when as many are open for that address.
  async create(address = "") {
    if (this.count >= this.maxRooms) return { refused: "full" };
    const mine = this.byAddress.get(address) || 0;
    if (mine >= this.perAddress) return { refused: "address" };
    const room = newRoomCode();
    const expires = this.now() + this.roomSeconds;
    this.open.set(room, { expires, address });
    this.byAddress.set(address, mine + 1);
    const seats = [];
    for (let s = 1; s <= SEATS; s++) seats.push({ seat: s, token: await memberToken(this.signer, room, s, expires) });
    return {
      room,
      expires,
      host: { token: await memberToken(this.signer, room, "host", expires) },
      seats,
      onlooker: { token: await memberToken(this.signer, room, "onlooker", expires) },
    };
  }
}
