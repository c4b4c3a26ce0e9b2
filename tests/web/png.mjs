// SPDX-License-Identifier: MIT
// png.mjs: reads a PNG file as the browsers write their screenshots (8 bits a
// channel, RGB or RGBA, not interlaced) into { width, height, rgba }, four
// bytes a pixel; anything else is an error that says what the file holds.
import zlib from "node:zlib";

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

export function decodePng(data) {
    if (!data.subarray(0, 8).equals(signature))
        throw new Error("not a PNG file");
    let width = 0, height = 0, channels = 0;
    const chunks = [];
    for (let at = 8; at + 8 <= data.length;) {
        const length = data.readUInt32BE(at);
        const type = data.toString("latin1", at + 4, at + 8);
        const body = data.subarray(at + 8, at + 8 + length);
        if (type === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colour, , , interlace] = body.subarray(8, 13);
            channels = { 2: 3, 6: 4 }[colour] ?? 0;
            if (depth !== 8 || channels === 0 || interlace !== 0)
                throw new Error(`PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}: ` +
                    "only 8-bit RGB or RGBA, not interlaced, is read");
        } else if (type === "IDAT") {
            chunks.push(body);
        } else if (type === "IEND") {
            break;
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(chunks));
    const stride = width * channels;
    if (raw.length !== height * (stride + 1))
        throw new Error(`PNG data of ${raw.length} bytes for ${width} x ${height}`);
    // Each row: a filter byte, then the row against the one above (RFC 2083).
    const rows = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const row = y * stride;
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? rows[row + i - channels] : 0;
            const up = y > 0 ? rows[row - stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? rows[row - stride + i - channels] : 0;
            let predicted;
            switch (filter) {
            case 0: predicted = 0; break;
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            case 3: predicted = (left + up) >> 1; break;
            case 4: {
                const p = left + up - upLeft;
                const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
                predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
                break;
            }
            default: throw new Error(`PNG row ${y} has filter ${filter}`);
            }
            rows[row + i] = (source[i] + predicted) & 0xff;
        }
    }
    const rgba = Buffer.alloc(width * height * 4, 0xff);
    for (let p = 0; p < width * height; ++p)
        rows.copy(rgba, p * 4, p * channels, p * channels + Math.min(channels, 4));
    return { width, height, rgba };
}
