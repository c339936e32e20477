#pragma once

// The script class "JEX::Common::Convert::Stream": the abstract base of the converter streams.
// A stream is bound to one target and works in one direction: the first read pulls the
// target's whole data and converts it once, then hands it out in slices; writes collect
// bytes, and close converts them once and pushes them to the target in one piece. A derived
// class supplies its conversion (readBuffer, flushBuffer) and its script constructor; the
// compatibility library derives its own streams from this class.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/binary.h>
#include <jex/types/primitive.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

class StreamObject : public Object {
public:
    enum StreamMode : std::int64_t { MODE_READY = 0, MODE_CLOSE = 1, MODE_READ = 2, MODE_WRITE = 3 };

    StreamObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // Releases the target without flushing or closing anything.
    ~StreamObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The one rule by which a written script value becomes bytes: integers and numbers (and
    // fixed values and dates as numbers) as 8 little-endian bytes, texts in UTF-8 (UTF-16LE in
    // compatibility mode), native texts and binaries as their bytes; void, null and booleans
    // give none.
    static binary_t writerParamToBinary(ActorContext& context, Primitive&& value);

protected:
    // Appends to the buffer; a buffer that would pass the size a binary value can hold
    // raises Stream General_IOError and stays as it was.
    virtual void addBuffer(const binary_t& bytes);
    // Fills the buffer from the target's read (or from the target's own bytes).
    virtual bool readBuffer();
    // Pushes the buffer to the target's write (or into its property "value").
    virtual bool flushBuffer();
    virtual Variant fncClose(std::vector<Variant>&& args);
    virtual Variant fncRead(std::vector<Variant>&& args);
    virtual Variant fncWrite(std::vector<Variant>&& args);

    // The first step of a derived script constructor: the first argument must be an object,
    // which becomes the target (Convert General_InvalidObject otherwise).
    void bindTarget(const std::vector<Variant>& args);
    // Makes the converted bytes the buffer's whole content.
    void replaceBuffer(binary_t&& converted);

    std::int64_t mMode = MODE_READY;
    binary_t mBuffer;
    Reference::Strong<IJEXObject> mTargetRef;
    std::int64_t mReadPos = 0;
    std::int64_t mDataLength = 0;

private:
    Reference::Local<IJEXObject> target() const;

    JEX_CORE_CLASS_GLUE(StreamObject)
};

} // namespace jex::objects::core
