// SPDX-License-Identifier: MIT
#include "platform/shared/glyph_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace estatium {

namespace {

// Writes a font's shapes to one string of bytes and reads such bytes back for lookup by code
// point. The constructor checks the header, count, notice and records in that order and throws at
// the first mismatch, filling two parallel vectors as it goes. Lookups search the codes and use
// the index found for the shape, so the two vectors must keep the same length and order.
constexpr std::string_view kMagic = "ESTATIUM GLYPHS 9x16 ";
constexpr std::size_t kRecordBytes = 4 + 2 * kGlyphHeight;

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Goes from the highest byte down, so the bytes 34 12 give 0x12, then 0x1234. The unsigned char
// cast stops a byte above 0x7F from being sign-extended over the rest.
std::uint32_t getLittleEndian(std::string_view in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::string writeGlyphTable(const std::map<char32_t, Glyph>& shapes, std::string_view notice) {
  std::string out(kMagic);
  out += std::to_string(shapes.size());
  out += '\n';
  out += notice;
  out += '\0';
  // The map walks its keys in ascending order, which the reader insists on.
  for (const auto& [ch, glyph] : shapes) {
    putLittleEndian(out, static_cast<std::uint32_t>(ch), 4);
    for (const std::uint16_t row : glyph.rows) putLittleEndian(out, row, 2);
  }
  return out;
}

GlyphTable::GlyphTable(std::string_view bytes) {
  if (!bytes.starts_with(kMagic)) throw GlyphTableError("not a table of 9 x 16 character shapes");
  const std::size_t lineEnd = bytes.find('\n');
  std::size_t count = 0;
  const char* first = bytes.data() + kMagic.size();
  const char* last = bytes.data() + (lineEnd == std::string_view::npos ? bytes.size() : lineEnd);
  if (const auto [end, fault] = std::from_chars(first, last, count); fault != std::errc{} || end != last) {
    throw GlyphTableError("the table's count of shapes is not a number");
  }
  // Without a line end the search starts at npos and finds nothing, so the throw below comes
  // before lineEnd + 1 is used.
  const std::size_t noticeEnd = bytes.find('\0', lineEnd);
  if (noticeEnd == std::string_view::npos) throw GlyphTableError("the table's notice has no end");
  notice_ = std::string(bytes.substr(lineEnd + 1, noticeEnd - lineEnd - 1));
  const std::string_view records = bytes.substr(noticeEnd + 1);
  if (records.size() != count * kRecordBytes) throw GlyphTableError("the table is cut short or too long");
  codes_.reserve(count);
  shapes_.reserve(count);
  for (std::size_t at = 0; at < records.size(); at += kRecordBytes) {
    const auto ch = static_cast<char32_t>(getLittleEndian(records, at, 4));
    // Equal codes are refused too: the binary search in find() needs strictly rising ones.
    if (!codes_.empty() && ch <= codes_.back()) throw GlyphTableError("the table's characters are out of order");
    Glyph g;
    for (int y = 0; y < kGlyphHeight; ++y) {
      const std::uint32_t row = getLittleEndian(records, at + 4 + 2 * static_cast<std::size_t>(y), 2);
      if (row >> kGlyphWidth) throw GlyphTableError("a shape of the table is wider than 9 pixels");
      g.rows[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(row);
    }
    codes_.push_back(ch);
    shapes_.push_back(g);
  }
  // glyph() dereferences this shape unchecked, so a table without it must not be built.
  if (find(U'?') == nullptr) throw GlyphTableError("the table has no shape for '?'");
}

const Glyph* GlyphTable::find(char32_t ch) const {
  const auto at = std::lower_bound(codes_.begin(), codes_.end(), ch);
  if (at == codes_.end() || *at != ch) return nullptr;
  return &shapes_[static_cast<std::size_t>(at - codes_.begin())];
}

bool GlyphTable::covers(char32_t ch) const { return find(ch) != nullptr; }

const Glyph& GlyphTable::glyph(char32_t ch) {
  if (const Glyph* g = find(ch)) return *g;
  // Comes after the lookup, so a blank the table does hold keeps its own shape.
  if (isBlankCharacter(ch)) return blank_;
  return *find(U'?');
}

}  // namespace estatium
