/*
 * Turns a PersistentData tree into the bytes of a storage file and back. Encode writes a header,
 * lets Encoder append the tree depth first, then seals the result with the content length and a
 * checksum. Decode checks that frame first and only then hands the content to Decoder, which
 * rebuilds the nodes. Encoder and Decoder mirror each other field by field and charge the same
 * memory costs, so a change to one needs the same change in the other. Either side reports a
 * failure as StorageFormatError with a byte offset.
 */
#include "framework/data/StorageCodec.hpp"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "framework/data/Crc32.hpp"
#include "framework/data/StorageFormatError.hpp"

namespace Vantoril::DataStorage {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Tag = StorageCodec::Tag;

constexpr std::array<std::uint8_t, 8> kMagic{'L', 'W', 'D', 'S', 'A', 'V', 'E', 0x1A};
// Length and tag: the least an entry can take, which bounds a believable count.
constexpr std::size_t kMinEntrySize = 4 + 1;

// What content costs in memory once decoded, estimated from below: a map
// entry (the tree node's links and colour, key and value), text beyond what
// a string keeps inline, a node's shared block. A byte of file can cost a
// hundred in memory, so the file's size alone bounds nothing.
constexpr std::size_t kEntryCost = sizeof(std::pair<const std::string, Value>) + 4 * sizeof(void*);
constexpr std::size_t kNodeCost = sizeof(PersistentData) + 2 * sizeof(void*);
// Text shorter than half a string object is taken as stored inline and free. With a 32-byte
// std::string, 15 characters cost 0 and 16 cost 17, the extra byte being the terminator.
constexpr std::size_t TextCost(std::size_t length) {
    return length < sizeof(std::string) / 2 ? 0 : length + 1;
}

// Both ways share one count, so content that is written can always be read back.
class MemoryBudget {
public:
    // False once the content would cost more than StorageCodec::kMaxDecodedBytes.
    [[nodiscard]] bool Spend(std::size_t bytes) {
        // Compares with what is left instead of adding first, so a huge size cannot wrap around.
        // spent never passes the limit, and a refused request leaves it unchanged.
        if (bytes > StorageCodec::kMaxDecodedBytes - spent) return false;
        spent += bytes;
        return true;
    }
    [[nodiscard]] bool Affords(std::size_t bytes) const {
        return bytes <= StorageCodec::kMaxDecodedBytes - spent;
    }

private:
    std::size_t spent = 0;
};

// Lowest byte first, whatever the machine's own order: 0x01020304 is appended as 04 03 02 01.
void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU64(Bytes& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Overwrites four bytes that must already be in out; it does not grow the buffer.
void PatchU32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Appends to a buffer the caller owns, which keeps the partial bytes if a limit is hit. The budget
// spans the whole tree, so one Encoder serves one tree.
class Encoder {
public:
    explicit Encoder(Bytes& out) : out(out) {}

    // The root has depth 0, and the depth limit is also what ends a tree that contains itself. A
    // node shared by two entries is written and charged twice, and reads back as two separate
    // nodes.
    void Node(const PersistentData& node, int depth) {
        if (depth > StorageCodec::kMaxDepth)
            throw StorageFormatError(
                fmt::format("Content nested deeper than {} nodes (or holding itself)",
                            StorageCodec::kMaxDepth),
                out.size());
        // The count is the only sign of where a node ends, as no end mark follows the entries.
        PutU32(out, Length(node.Count()));
        Spend(kNodeCost);
        for (const auto& [key, value] : node) {
            Spend(kEntryCost + TextCost(key.size()));
            Text(key);
            Entry(value, depth);
        }
        // Runs at the end of each nested node too, so oversized content is caught before the whole
        // tree has been written.
        if (out.size() > StorageCodec::kMaxFileSize)
            throw StorageFormatError(
                fmt::format("Content larger than {} bytes", StorageCodec::kMaxFileSize),
                out.size());
    }

private:
    void Spend(std::size_t bytes) {
        if (!budget.Spend(bytes))
            throw StorageFormatError(fmt::format("Content would take more than {} bytes of memory",
                                                 StorageCodec::kMaxDecodedBytes),
                                     out.size());
    }
    // Refuses a length above the file limit before narrowing it to the 32 bits the format has for
    // it.
    std::uint32_t Length(std::size_t n) {
        if (n > StorageCodec::kMaxFileSize)
            throw StorageFormatError(
                fmt::format("Content larger than {} bytes", StorageCodec::kMaxFileSize),
                out.size());
        return static_cast<std::uint32_t>(n);
    }
    void Text(std::string_view text) {
        PutU32(out, Length(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }
    void Put(Tag tag) { out.push_back(static_cast<std::uint8_t>(tag)); }

    // The tag follows the type held, not the size of the number, so an int64 5 comes back as
    // int64. A type added to Value needs a Tag, a branch here and a case in Decoder::Entry; there
    // is no final else to catch one left out.
    void Entry(const Value& value, int depth) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    Put(Tag::Null);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    Put(Tag::Int32);
                    // The cast keeps the bit pattern: -1 is written as four FF bytes, and the
                    // decoder's cast back gives -1.
                    PutU32(out, static_cast<std::uint32_t>(v));
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    Put(Tag::Int64);
                    PutU64(out, static_cast<std::uint64_t>(v));
                } else if constexpr (std::is_same_v<T, float>) {
                    Put(Tag::Float);
                    // The bits are copied rather than the number converted, so NaN and -0 survive.
                    PutU32(out, std::bit_cast<std::uint32_t>(v));
                } else if constexpr (std::is_same_v<T, bool>) {
                    Put(Tag::Bool);
                    out.push_back(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    Put(Tag::String);
                    Spend(TextCost(v.size()));
                    Text(v);
                } else if constexpr (std::is_same_v<T, PersistentDataPtr>) {
                    // A null node has no content to keep; it is stored as a null.
                    if (!v) {
                        Put(Tag::Null);
                        return;
                    }
                    Put(Tag::Node);
                    Node(*v, depth + 1);
                } else if constexpr (std::is_same_v<T, QuestSystem::QuestData>) {
                    Put(Tag::Quest);
                    // Five bytes without field names: current, then collected. Decoder::Entry must
                    // read them in this order.
                    PutU32(out, static_cast<std::uint32_t>(v.current));
                    out.push_back(v.collected ? 1 : 0);
                }
            },
            value);
    }

    Bytes& out;
    MemoryBudget budget;
};

// Reads the content front to back. Only Take moves position, and it checks the bounds, so each
// read goes through it.
class Decoder {
public:
    Decoder(std::span<const std::uint8_t> bytes, std::size_t base) : bytes(bytes), base(base) {}

    PersistentDataPtr Node(int depth) {
        if (depth > StorageCodec::kMaxDepth)
            Fail(fmt::format("Nodes nested deeper than {}", StorageCodec::kMaxDepth));
        // Remembered so that an error points at the count itself and not at the bytes after it.
        const std::size_t countAt = position;
        const std::uint32_t count = U32();
        // Each entry needs at least 5 bytes, so 12 bytes left allow a count of 2 at most. Dividing
        // avoids a product that could overflow.
        if (count > Remaining() / kMinEntrySize)
            Fail(fmt::format("Entry count {} does not fit the {} bytes left", count, Remaining()),
                 countAt);
        // Checked before anything is built, so a hostile count costs nothing.
        if (!budget.Affords(kNodeCost + std::size_t{count} * kEntryCost)) OverBudget(countAt);
        // Only the node is charged here. The entries were merely tested above and are charged one
        // by one below, together with their text.
        Spend(kNodeCost, countAt);
        auto node = std::make_shared<PersistentData>();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t keyAt = position;
            std::string key = Text();
            Spend(kEntryCost + TextCost(key.size()), keyAt);
            // A repeated key is refused rather than letting one value silently win over the other.
            // The same key in another node is fine.
            if (node->ContainsKey(key)) Fail("Duplicate key \"" + key + "\"", keyAt);
            Value value = Entry(depth);
            node->Set(std::move(key), std::move(value));
        }
        return node;
    }

    // Reading is driven by the counts, so surplus bytes would otherwise pass unnoticed.
    void ExpectEnd() const {
        if (position != bytes.size())
            Fail(fmt::format("{} stray bytes after the content", bytes.size() - position));
    }

private:
    [[noreturn]] void OverBudget(std::size_t at) const {
        Fail(fmt::format("Content would take more than {} bytes of memory",
                         StorageCodec::kMaxDecodedBytes),
             at);
    }
    void Spend(std::size_t bytes, std::size_t at) {
        if (!budget.Spend(bytes)) OverBudget(at);
    }
    [[noreturn]] void Fail(const std::string& message) const { Fail(message, position); }
    [[noreturn]] void Fail(const std::string& message, std::size_t at) const {
        // at counts from the start of the content; adding base turns it into an offset in the
        // file.
        throw StorageFormatError(message, base + at);
    }

    std::size_t Remaining() const { return bytes.size() - position; }
    const std::uint8_t* Take(std::size_t n) {
        // Tested against the bytes left, so position + n is never formed and cannot wrap. On
        // failure position stays where it was.
        if (n > Remaining())
            Fail(fmt::format("Truncated: {} bytes needed, {} left", n, Remaining()));
        const std::uint8_t* p = bytes.data() + position;
        position += n;
        return p;
    }
    std::uint8_t U8() { return *Take(1); }
    std::uint32_t U32() {
        const std::uint8_t* p = Take(4);
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
               std::uint32_t{p[3]} << 24;
    }
    std::uint64_t U64() {
        // The low half needs its own statement: within one expression the order of the two U32
        // calls would be unspecified.
        const std::uint64_t low = U32();
        return low | std::uint64_t{U32()} << 32;
    }
    bool Bool() {
        const std::uint8_t b = U8();
        // Only 0 and 1 are valid. U8 has already moved past the byte, hence position - 1.
        if (b > 1) Fail(fmt::format("Bool byte {}", b), position - 1);
        return b == 1;
    }
    std::string Text() {
        const std::uint32_t length = U32();
        const std::uint8_t* p = Take(length);  // checked before the string is allocated
        return std::string(reinterpret_cast<const char*>(p), length);
    }

    // A tag that matches no case falls out of the switch to the Fail at the end.
    Value Entry(int depth) {
        const std::uint8_t tag = U8();
        switch (static_cast<Tag>(tag)) {
            case Tag::Null:
                return std::monostate{};
            case Tag::Int32:
                return static_cast<std::int32_t>(U32());
            case Tag::Int64:
                return static_cast<std::int64_t>(U64());
            case Tag::Float:
                return std::bit_cast<float>(U32());
            case Tag::Bool:
                return Bool();
            case Tag::String: {
                // Taken before Text moves on, so a budget error points at the string's length
                // field.
                const std::size_t at = position;
                std::string text = Text();
                Spend(TextCost(text.size()), at);
                return text;
            }
            case Tag::Node:
                return Node(depth + 1);
            case Tag::Quest: {
                QuestSystem::QuestData quest;
                // Separate statements fix the order of the reads: first current, then collected.
                quest.current = static_cast<std::int32_t>(U32());
                quest.collected = Bool();
                return quest;
            }
        }
        Fail(fmt::format("Unknown type tag {}", tag), position - 1);
    }

    std::span<const std::uint8_t> bytes;
    std::size_t base;  // offset of these bytes in the file, for messages
    std::size_t position = 0;
    MemoryBudget budget;
};

// Does no bounds check: the caller must know that four bytes exist at that offset.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
           std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// Puts the magic at offset 0, the version at 8 and the length at 12. Seal and Decode use these
// offsets as plain numbers, so they must change together.
void WriteHeader(Bytes& out) {
    out.insert(out.end(), kMagic.begin(), kMagic.end());
    PutU32(out, StorageCodec::kFormatVersion);
    PutU32(out, 0);  // payload length, patched in once known
}

void Seal(Bytes& out) {
    // Must come before the checksum, which covers the header as well, and before the trailer is
    // appended, which the length leaves out.
    PatchU32(out, 12, static_cast<std::uint32_t>(out.size() - StorageCodec::kHeaderSize));
    PutU32(out, Crc32::Of(out));
}

}  // namespace

// An empty root gives the smallest file: 16 bytes of header, 4 for the count 0 and 4 of checksum,
// 24 in all, with a content length of 4.
std::vector<std::uint8_t> StorageCodec::Encode(const PersistentData& root) {
    Bytes out;
    out.reserve(4096);
    WriteHeader(out);
    Encoder(out).Node(root, 0);
    // Node's own size check leaves out the trailer, so it is added here.
    if (out.size() + kTrailerSize > kMaxFileSize)
        throw StorageFormatError(fmt::format("Content larger than {} bytes", kMaxFileSize),
                                 out.size());
    Seal(out);
    return out;
}

// Wraps the payload as it is, without looking at it. The header and checksum will match even when
// the payload is no valid node, which Decode then finds out in Decoder.
std::vector<std::uint8_t> StorageCodec::Frame(std::span<const std::uint8_t> payload) {
    Bytes out;
    out.reserve(kHeaderSize + payload.size() + kTrailerSize);
    WriteHeader(out);
    out.insert(out.end(), payload.begin(), payload.end());
    Seal(out);
    return out;
}

PersistentDataPtr StorageCodec::Decode(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    // Makes the reads at fixed offsets below valid and keeps the size subtraction from going below
    // zero.
    if (size < kHeaderSize + kTrailerSize)
        throw StorageFormatError(fmt::format("File of {} bytes is too short", size), 0);
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        throw StorageFormatError("Not a storage file (wrong magic)", 0);
    const std::uint64_t payload = ReadU32(bytes, 12);
    if (payload != size - kHeaderSize - kTrailerSize)
        throw StorageFormatError(fmt::format("Header announces {} content bytes, file holds {}",
                                             payload, size - kHeaderSize - kTrailerSize),
                                 12);
    const std::size_t checksumAt = size - kTrailerSize;
    const std::uint32_t stored = ReadU32(bytes, checksumAt);
    // Covers everything before the trailer, the header included.
    const std::uint32_t actual = Crc32::Of(bytes.first(checksumAt));
    if (stored != actual)
        throw StorageFormatError(
            fmt::format("Checksum mismatch: stored {:08x}, content {:08x}", stored, actual),
            checksumAt);
    // Read after the checksum has matched, so a damaged version field is reported as damage and
    // not as an unsupported version.
    const std::uint32_t version = ReadU32(bytes, 8);
    if (version != kFormatVersion)
        throw StorageFormatError(fmt::format("Unsupported format version {}", version), 8);

    Decoder decoder(bytes.subspan(kHeaderSize, static_cast<std::size_t>(payload)), kHeaderSize);
    PersistentDataPtr root = decoder.Node(0);
    // Node stops after the last counted entry, so the end has to be checked separately.
    decoder.ExpectEnd();
    return root;
}

}  // namespace Vantoril::DataStorage
