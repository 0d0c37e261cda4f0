/*
 * Walks a HID report descriptor item by item. It keeps the global state (usage page, report size,
 * count and ID) with a Push/Pop stack, the local usages seen since the last main item, and the
 * collection nesting depth. Each outermost Collection opens a CollectionBits entry, and every
 * Input, Output or Feature item inside it adds size × count bits to that entry's total for its
 * kind and current report ID. After the walk each entry becomes a TopLevelCollection whose lengths
 * are its longest report in bytes plus one ID byte. appendNodeCollections then turns those into
 * one HidCollectionInfo per collection of a device node.
 */
#include "device/ReportDescriptor.h"

#include <algorithm>
#include <map>
#include <string>

namespace qx17 {

namespace {

// Item types and tags of the short item prefix byte.
constexpr int kTypeMain = 0;
constexpr int kTypeGlobal = 1;
constexpr int kTypeLocal = 2;

constexpr int kMainInput = 0x8;
constexpr int kMainOutput = 0x9;
constexpr int kMainCollection = 0xA;
constexpr int kMainFeature = 0xB;
constexpr int kMainEndCollection = 0xC;

constexpr int kGlobalUsagePage = 0x0;
constexpr int kGlobalReportSize = 0x7;
constexpr int kGlobalReportId = 0x8;
constexpr int kGlobalReportCount = 0x9;
constexpr int kGlobalPush = 0xA;
constexpr int kGlobalPop = 0xB;

constexpr int kLocalUsage = 0x0;

constexpr std::uint8_t kLongItemPrefix = 0xFE;
// These bounds keep the Push stack and the collection depth counter limited for any input, however
// it is nested.
constexpr std::size_t kMaxGlobalStack = 32;
constexpr std::size_t kMaxCollectionDepth = 64;
// The lengths are 16-bit; one byte goes to the report ID.
constexpr std::uint64_t kMaxReportBits = (0xFFFFull - 1) * 8;

// Only the global items that affect report lengths are tracked; Push copies the whole struct and
// Pop restores it.
struct GlobalState {
    std::uint16_t usagePage = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint8_t reportId = 0;
};

enum ReportKind { kInput = 0, kOutput = 1, kFeature = 2 };

// Bits of each report, per top-level collection, kind and report ID.
struct CollectionBits {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    // Indexed by ReportKind and keyed by report ID, which is 0 until a Report ID item appears; the
    // map keeps the IDs in ascending order.
    std::map<std::uint8_t, std::uint64_t> bits[3];
};

// The offset is where the failing item starts, not where the parser stopped inside it.
Error badFormat(std::size_t offset, const std::string& what) {
    return makeError(ErrorCode::BadFormat,
                     "Report descriptor damaged at byte " + std::to_string(offset) + ": " + what + ".");
}

// Rounds each report's bits up to whole bytes and adds the ID byte, then keeps the largest. For
// example {1: 20 bits, 2: 64 bits} gives max(3+1, 8+1) = 9, and an empty map gives 0.
std::uint16_t lengthOf(const std::map<std::uint8_t, std::uint64_t>& reports) {
    std::uint64_t longest = 0;
    for (const auto& [id, bits] : reports) longest = std::max(longest, (bits + 7) / 8 + 1);
    return static_cast<std::uint16_t>(longest);
}

}  // namespace

// The size check runs before any byte is read, and every other failure returns at the first bad
// item.
Result<ReportDescriptorInfo> parseReportDescriptor(std::span<const std::uint8_t> descriptor) {
    if (descriptor.size() > kMaxReportDescriptorSize)
        return makeError(ErrorCode::BadFormat,
                         "Report descriptor longer than " + std::to_string(kMaxReportDescriptorSize) + " bytes.");

    ReportDescriptorInfo info;
    GlobalState global;
    std::vector<GlobalState> stack;
    std::vector<std::uint32_t> usages;  // local usages since the last main item
    std::size_t depth = 0;
    std::vector<CollectionBits> collections;

    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::size_t itemStart = pos;
        const std::uint8_t prefix = descriptor[pos++];
        // A long item is the prefix, a data-size byte, a tag byte, then the data; the pos += 2
        // below steps over the size and tag bytes.
        if (prefix == kLongItemPrefix) {
            // Long items carry no meaning for the lengths; skip them whole.
            if (pos + 2 > descriptor.size()) return badFormat(itemStart, "truncated long item");
            const std::size_t dataSize = descriptor[pos];
            pos += 2;
            if (pos + dataSize > descriptor.size()) return badFormat(itemStart, "truncated long item");
            pos += dataSize;
            continue;
        }
        // The size code 0, 1, 2 or 3 means 0, 1, 2 or 4 data bytes. For example the prefix 0x75
        // has size 1, type 1 (global) and tag 7 (Report Size).
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (pos + size > descriptor.size()) return badFormat(itemStart, "truncated item");
        std::uint32_t data = 0;
        // Data is read little-endian and unsigned; an item with no data bytes leaves 0.
        for (std::size_t i = 0; i < size; ++i) data |= std::uint32_t{descriptor[pos + i]} << (8 * i);
        pos += size;

        if (type == kTypeMain) {
            switch (tag) {
                case kMainCollection:
                    if (depth == kMaxCollectionDepth) return badFormat(itemStart, "collections nested too deep");
                    // Only outermost collections get an entry; nested ones only raise depth, so
                    // their data items count toward the enclosing entry through
                    // collections.back().
                    if (depth == 0) {
                        CollectionBits top;
                        // A collection with no preceding Usage gets usage 0.
                        const std::uint32_t usage = usages.empty() ? 0 : usages.front();
                        // A four-byte usage names its own page in the upper half.
                        top.usagePage = usage > 0xFFFF ? static_cast<std::uint16_t>(usage >> 16) : global.usagePage;
                        top.usage = static_cast<std::uint16_t>(usage & 0xFFFF);
                        collections.push_back(std::move(top));
                    }
                    ++depth;
                    break;
                case kMainEndCollection:
                    if (depth == 0) return badFormat(itemStart, "End Collection without Collection");
                    --depth;
                    break;
                case kMainInput:
                case kMainOutput:
                case kMainFeature: {
                    // Data items outside every collection belong to no collection
                    // that could be opened; they are left out.
                    if (depth == 0) break;
                    const int kind = tag == kMainInput ? kInput : tag == kMainOutput ? kOutput : kFeature;
                    // depth > 0 guarantees an entry exists, and operator[] starts an unseen report
                    // ID at 0 bits.
                    std::uint64_t& bits = collections.back().bits[kind][global.reportId];
                    // For example Report Size 8 with Report Count 63 adds 504 bits; two 32-bit
                    // factors cannot overflow 64 bits.
                    bits += std::uint64_t{global.reportSize} * global.reportCount;
                    // The limit is 524,272 bits, which is 65,534 bytes; with the ID byte,
                    // lengthOf's result is at most 65,535 and fits 16 bits. Checking per item
                    // keeps the sum from wrapping, because one item adds at most (2^32−1)², which
                    // stays below 2^64 by more than the limit.
                    if (bits > kMaxReportBits) return badFormat(itemStart, "report longer than 65,534 bytes");
                    break;
                }
                default: break;
            }
            // Local usages belong only to the next main item, so they are dropped after every main
            // item, including Collection and End Collection.
            usages.clear();
        } else if (type == kTypeGlobal) {
            switch (tag) {
                case kGlobalUsagePage: global.usagePage = static_cast<std::uint16_t>(data); break;
                case kGlobalReportSize: global.reportSize = data; break;
                case kGlobalReportCount: global.reportCount = data; break;
                case kGlobalReportId:
                    // Report ID 0 is refused and IDs above 255 do not fit a byte. One valid Report
                    // ID anywhere marks the whole descriptor as numbered.
                    if (data == 0 || data > 0xFF) return badFormat(itemStart, "report ID outside 1..255");
                    global.reportId = static_cast<std::uint8_t>(data);
                    info.numberedReports = true;
                    break;
                case kGlobalPush:
                    if (stack.size() == kMaxGlobalStack) return badFormat(itemStart, "Push nested too deep");
                    stack.push_back(global);
                    break;
                case kGlobalPop:
                    if (stack.empty()) return badFormat(itemStart, "Pop without Push");
                    global = stack.back();
                    stack.pop_back();
                    break;
                default: break;
            }
        } else if (type == kTypeLocal) {
            // Only the first usage names a collection; a few are enough.
            if (tag == kLocalUsage && usages.size() < 16) {
                std::uint32_t usage = data;
                if (size < 4) usage &= 0xFFFF;
                usages.push_back(usage);
            }
        }
    }
    // The offset given is the descriptor's end, since no single item is at fault.
    if (depth != 0) return badFormat(descriptor.size(), "Collection without End Collection");

    for (const CollectionBits& bits : collections) {
        TopLevelCollection top;
        top.usagePage = bits.usagePage;
        top.usage = bits.usage;
        top.lengths.input = lengthOf(bits.bits[kInput]);
        top.lengths.output = lengthOf(bits.bits[kOutput]);
        top.lengths.feature = lengthOf(bits.bits[kFeature]);
        // These IDs come out ascending because they are read from the map.
        for (const auto& [id, count] : bits.bits[kInput]) top.inputReportIds.push_back(id);
        info.collections.push_back(std::move(top));
    }
    return info;
}

// Each entry starts as a copy of node with the parsed fields laid over it. sharedNode is set on
// all entries once the descriptor has two or more top-level collections, and a descriptor with
// none appends nothing.
void appendNodeCollections(const HidCollectionInfo& node, const ReportDescriptorInfo& parsed,
                           std::vector<HidCollectionInfo>& out) {
    for (const TopLevelCollection& top : parsed.collections) {
        HidCollectionInfo info = node;
        info.usagePage = top.usagePage;
        info.usage = top.usage;
        info.lengths = top.lengths;
        info.numberedReports = parsed.numberedReports;
        info.sharedNode = parsed.collections.size() > 1;
        info.inputReportIds = top.inputReportIds;
        out.push_back(std::move(info));
    }
}

}  // namespace qx17
