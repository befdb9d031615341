/*
 * Turns a Graph into an NRBF byte stream. write() makes one Writer per call; its run() writes the
 * header, queues the root and then drains the queue, and writing an object queues the objects it
 * refers to. Objects therefore come out in the order they are first referred to, strings are
 * written inline at their first use, and nodes the root cannot reach are left out. Lookup tables
 * for libraries and class layouts let later records name earlier ones by id, and they live in
 * scratch storage reused by later writes on the thread.
 */
#include <cstring>

#include "engine/core/ThreadSpare.hpp"
#include "engine/serialization/Nrbf.hpp"

namespace eng::nrbf {
namespace {

// Good for one run() on one graph: the output is moved out at the end, and the graph is held by
// reference, so it must outlive the Writer.
class Writer {
public:
    explicit Writer(const Graph& g)
        : g_(g),
          queue_(scratch_->queue),
          scheduled_(scratch_->scheduled),
          libraries_(scratch_->libraries),
          metadata_(scratch_->metadata) {
        // The scratch may still hold the last write's entries. Old metadata_ pointers and library
        // name views belong to another graph, so they must be gone before the first lookup.
        queue_.clear();
        scheduled_.assign(g.size(), false);
        libraries_.clear();
        metadata_.clear();
        // Library ids share one number space with object ids, so they start above the highest node
        // id: with nodes 1, 2 and 7 the first library gets 8.
        for (auto& n : g.nodes()) nextLibraryId_ = std::max(nextLibraryId_, n.id + 1);
        // Enough for the values and a few class records with long names, so
        // that the output is mostly allocated once.
        out_.resize(1024 + 16 * g.size() + 10 * g.valueCount());
        queue_.reserve(g.size());
        libraries_.reserve(4);
        metadata_.reserve(8);
    }

    std::vector<uint8_t> run() {
        const Node& root = g_.root();
        if (root.kind == Node::Kind::String) throw NrbfError("a string cannot be the root object");
        byte(uint8_t(RecordType::SerializedStreamHeader));
        int32(root.id);
        int32(-1);  // header id: no headers
        int32(1);
        int32(0);
        enqueue(g_.indexOf(root.id));
        // Goes by index and reads size() afresh each round, because writeNode appends to queue_
        // and may reallocate it.
        for (size_t q = 0; q < queue_.size(); ++q) writeNode(g_.nodes()[queue_[q]]);
        byte(uint8_t(RecordType::MessageEnd));
        // Cuts off the zero bytes that room() grew ahead.
        out_.resize(end_);
        return std::move(out_);
    }

private:
    // The output is written up to end_ and grown ahead in large steps.
    void room(size_t n) {
        // At least doubles, so many small writes cause few reallocations: with 2000 bytes held,
        // 1990 used and 50 wanted, it grows to 4000.
        if (out_.size() - end_ < n) out_.resize(std::max(2 * out_.size(), end_ + n));
    }
    void byte(uint8_t b) {
        room(1);
        out_[end_++] = b;
    }
    void raw(const void* p, size_t n) {
        // An empty string_view may carry a null pointer, which must not reach memcpy.
        if (n == 0) return;
        room(n);
        std::memcpy(out_.data() + end_, p, n);
        end_ += n;
    }
    void le(uint64_t v, size_t n) {
        uint8_t b[8];
        // Shifts give little-endian output whatever the host's byte order: 0x0102 in four bytes is
        // 02 01 00 00. n may be at most 8, the size of b.
        for (size_t i = 0; i < n; ++i) b[i] = uint8_t(v >> (8 * i));
        raw(b, n);
    }
    void int32(int32_t v) { le(uint32_t(v), 4); }
    void string(std::string_view s) {
        size_t n = s.size();
        if (n > 0x7FFFFFFF) throw NrbfError("string too long");
        // The length goes first, seven bits at a time from the low end, with the high bit set
        // while more follow: 300 becomes AC 02. The do-while makes an empty string still write its
        // single 0 byte.
        do {
            uint8_t c = n & 0x7F;
            n >>= 7;
            byte(n ? c | 0x80 : c);
        } while (n);
        raw(s.data(), s.size());
    }

    // Marks the node as written or about to be; false if it already was.
    bool schedule(size_t index) {
        if (scheduled_[index]) return false;
        scheduled_[index] = true;
        return true;
    }
    void enqueue(size_t index) {
        if (schedule(index)) queue_.push_back(index);
    }

    // Has a side effect: the first call for a name writes a BinaryLibrary record on the spot. New
    // names may therefore be passed only between records, never halfway through one.
    int32_t libraryId(std::string_view name) {
        for (auto& [known, id] : libraries_)
            if (known == name) return id;
        int32_t id = nextLibraryId_++;
        byte(uint8_t(RecordType::BinaryLibrary));
        int32(id);
        string(name);
        libraries_.emplace_back(name, id);
        return id;
    }

    // Library records must come before the record that names them.
    void declareLibraries(const ClassInfo& cls) {
        // An empty library marks a system class, which names no library in its record.
        if (!cls.library.empty()) libraryId(cls.library);
        for (auto& m : cls.members)
            if (m.type.type == BinaryType::Class) libraryId(m.type.library);
    }

    void additionalInfo(const TypeInfo& t) {
        switch (t.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: byte(uint8_t(t.primitive)); break;
            case BinaryType::SystemClass: string(t.className); break;
            case BinaryType::Class:
                string(t.className);
                // The library must already be declared here, or its record would land in the
                // middle of this one; declareLibraries and writeArray see to that before their
                // record starts.
                int32(libraryId(t.library));
                break;
            default: break;
        }
    }

    void primitive(const Value& v, PrimitiveType t) {
        // The stream's layout fixes how many bytes a reader takes, so a null, a reference or
        // another primitive type is refused rather than written at the wrong width.
        if (v.kind != Value::Kind::Primitive || v.type != t)
            throw NrbfError(std::string("a value of type ") + toString(t) + " was expected");
        switch (t) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte: le(v.bits, 1); break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16: le(v.bits, 2); break;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single: le(v.bits, 4); break;
            case PrimitiveType::Char: utf8(uint32_t(v.bits)); break;
            case PrimitiveType::Decimal: string(g_.decimalText(v)); break;
            case PrimitiveType::None: throw NrbfError("a primitive without a type");
            // Types not named above go out as eight bytes; a narrower one needs a case of its own.
            default: le(v.bits, 8); break;
        }
    }

    // Encodes one code point in one to four bytes: 0x20AC takes the three-byte branch and gives E2
    // 82 AC.
    void utf8(uint32_t cp) {
        if (cp < 0x80) {
            byte(uint8_t(cp));
        } else if (cp < 0x800) {
            byte(uint8_t(0xC0 | (cp >> 6)));
            byte(uint8_t(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            byte(uint8_t(0xE0 | (cp >> 12)));
            byte(uint8_t(0x80 | ((cp >> 6) & 0x3F)));
            byte(uint8_t(0x80 | (cp & 0x3F)));
        } else {
            byte(uint8_t(0xF0 | (cp >> 18)));
            byte(uint8_t(0x80 | ((cp >> 12) & 0x3F)));
            byte(uint8_t(0x80 | ((cp >> 6) & 0x3F)));
            byte(uint8_t(0x80 | (cp & 0x3F)));
        }
    }

    // A value written as a record: null, inline string at first use, or a
    // reference to an object written later.
    void valueRecord(const Value& v) {
        switch (v.kind) {
            case Value::Kind::Null: byte(uint8_t(RecordType::ObjectNull)); return;
            case Value::Kind::Primitive:
                // No layout gives the type of a value in this position, so the type byte goes in
                // front of it.
                byte(uint8_t(RecordType::MemberPrimitiveTyped));
                byte(uint8_t(v.type));
                primitive(v, v.type);
                return;
            case Value::Kind::Reference: {
                size_t index = g_.indexOf(v.ref);
                if (index == Graph::npos) throw NrbfError("reference to missing object " + std::to_string(v.ref));
                const Node& n = g_.nodes()[index];
                // schedule() succeeds only on the first use, so the text is written once. Later
                // uses fall through to a reference, and the enqueue below then does nothing
                // because the string is already marked.
                if (n.kind == Node::Kind::String && schedule(index)) {
                    writeString(n);
                    return;
                }
                byte(uint8_t(RecordType::MemberReference));
                int32(n.id);
                // An object already marked is not queued again, which is what ends cycles and
                // keeps shared objects single.
                enqueue(index);
                return;
            }
        }
    }

    void writeString(const Node& n) {
        byte(uint8_t(RecordType::BinaryObjectString));
        int32(n.id);
        string(g_.text(n));
    }

    // Folds runs of nulls into one record: a, null, null, null, b is written as a, a run of 3,
    // then b. One null takes 1 byte, 2 to 255 take 2 bytes, and longer runs take 5.
    void elements(std::span<const Value> values) {
        for (size_t i = 0; i < values.size();) {
            if (!values[i].isNull()) {
                valueRecord(values[i++]);
                continue;
            }
            size_t run = 1;
            while (i + run < values.size() && values[i + run].isNull()) ++run;
            if (run == 1) {
                byte(uint8_t(RecordType::ObjectNull));
            } else if (run < 256) {
                byte(uint8_t(RecordType::ObjectNullMultiple256));
                byte(uint8_t(run));
            } else {
                byte(uint8_t(RecordType::ObjectNullMultiple));
                int32(int32_t(run));
            }
            i += run;
        }
    }

    void writeNode(const Node& n) {
        switch (n.kind) {
            case Node::Kind::String: writeString(n); return;
            case Node::Kind::Class: writeClass(n); return;
            case Node::Kind::Array: writeArray(n); return;
        }
    }

    void writeClass(const Node& n) {
        const ClassInfo& cls = *n.cls;
        auto values = g_.values(n);
        if (values.size() != cls.members.size())
            throw NrbfError("object " + std::to_string(n.id) + " of " + cls.name + " has " +
                            std::to_string(values.size()) + " values for " + std::to_string(cls.members.size()) +
                            " members");
        // The id of the object that carried this layout in full, or 0 while none is found. The
        // pointer comparison is tried first because comparing whole layouts costs more.
        int32_t metadata = 0;
        for (auto& [info, id] : metadata_)
            if (info == &cls) {
                metadata = id;
                break;
            }
        if (!metadata)
            for (auto& [info, id] : metadata_)
                if (*info == cls) {  // an equal layout held by another ClassInfo
                    metadata = id;
                    // Remembers this pointer too, so the next object with it is found by the first
                    // loop. The break must follow directly, since push_back can invalidate the
                    // loop's iterators.
                    metadata_.push_back({&cls, id});
                    break;
                }
        if (metadata) {
            // Refers back to the full layout: if object 5 carried it, object 9 writes only 9 and 5
            // before its values.
            byte(uint8_t(RecordType::ClassWithId));
            int32(n.id);
            int32(metadata);
        } else {
            // A layout met before (by ClassWithId) had its libraries declared then.
            declareLibraries(cls);
            metadata_.push_back({&cls, n.id});
            byte(uint8_t(cls.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                             : RecordType::ClassWithMembersAndTypes));
            int32(n.id);
            string(cls.name);
            int32(int32_t(cls.members.size()));
            for (auto& m : cls.members) string(m.name);
            // Three separate passes, because the stream holds all names, then all type bytes, then
            // all extra type details, not one member at a time.
            for (auto& m : cls.members) byte(uint8_t(m.type.type));
            for (auto& m : cls.members) additionalInfo(m.type);
            if (!cls.library.empty()) int32(libraryId(cls.library));
        }
        for (size_t i = 0; i < cls.members.size(); ++i) {
            // Primitive members are written bare since the layout already states their type. Other
            // members get a record each, and nulls among them are not folded as they are in
            // arrays.
            if (cls.members[i].type.type == BinaryType::Primitive) primitive(values[i], cls.members[i].type.primitive);
            else valueRecord(values[i]);
        }
    }

    void writeArray(const Node& n) {
        auto values = g_.values(n);
        const TypeInfo& element = g_.element(n);
        switch (n.arrayKind) {
            case ArrayKind::SinglePrimitive:
                byte(uint8_t(RecordType::ArraySinglePrimitive));
                int32(n.id);
                int32(int32_t(values.size()));
                byte(uint8_t(element.primitive));
                for (auto& v : values) primitive(v, element.primitive);
                return;
            case ArrayKind::SingleObject:
            case ArrayKind::SingleString:
                byte(uint8_t(n.arrayKind == ArrayKind::SingleObject ? RecordType::ArraySingleObject
                                                                    : RecordType::ArraySingleString));
                int32(n.id);
                int32(int32_t(values.size()));
                elements(values);
                return;
            case ArrayKind::Binary:
                // Declared before the record type byte, so that additionalInfo below finds the id
                // and writes no library record inside the array's.
                if (element.type == BinaryType::Class) libraryId(element.library);
                byte(uint8_t(RecordType::BinaryArray));
                int32(n.id);
                byte(0);  // single-dimensional
                // The rank, followed by the one length that goes with it.
                int32(1);
                int32(int32_t(values.size()));
                byte(uint8_t(element.type));
                additionalInfo(element);
                if (element.type == BinaryType::Primitive) {
                    for (auto& v : values) primitive(v, element.primitive);
                } else {
                    elements(values);
                }
                return;
        }
    }

    const Graph& g_;
    std::vector<uint8_t> out_;
    // Bytes of out_ before end_ are output; those after it are filler.
    size_t end_ = 0;
    // Bookkeeping kept on the thread for the next write.
    struct Scratch {
        std::vector<size_t> queue;
        std::vector<bool> scheduled;
        std::vector<std::pair<std::string_view, int32_t>> libraries;
        std::vector<std::pair<const ClassInfo*, int32_t>> metadata;
    };
    // Must stay declared above the references below, which the constructor binds to its contents:
    // members are initialized in declaration order.
    ThreadSpare<Scratch> scratch_;
    std::vector<size_t>& queue_;  // node indexes in the order they are written
    std::vector<bool>& scheduled_;
    // Few libraries per stream; the names live in the graph's classes.
    std::vector<std::pair<std::string_view, int32_t>>& libraries_;
    // Class layouts already written, each with the id of the object that carried it; several
    // pointers may share one id.
    std::vector<std::pair<const ClassInfo*, int32_t>>& metadata_;
    int32_t nextLibraryId_ = 1;
};

}  // namespace

std::vector<uint8_t> write(const Graph& graph) { return Writer(graph).run(); }

}  // namespace eng::nrbf
