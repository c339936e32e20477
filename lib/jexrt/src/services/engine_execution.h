#pragma once

// The bookkeeping of an outermost run that must hold on every way out (the frame off the
// stack, an escape logged, the input guard released), shared by execute and the call of an
// event's script handler.

#include <jexrt/runtime/engine.h>

#include <jexrt/runtime/input_hook.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/non_copy_move.h>

#include <QTextStream>

#include <chrono>
#include <cstdint>

namespace jex {

namespace objects::builtin {
class FunctionObject;
}

// The bookkeeping of one execute call that must hold on every way out: the frame leaves the
// stack, an escape is logged and the input guard is released.
class Engine::Execution : public non_copy_move {
public:
    // Whether an event's script handler may run on runHandler's road: the event's frame
    // alone on the stack, so that the handler's is the outermost traced frame, and none of
    // execute's other roads applies: no debugger (its reports and stepping), no held run (its
    // guard and synchronisation), no "Engine exec" lines, the native floor known, nothing
    // stopped.
    static bool handlerRunsDirectly(const Engine& engine);
    // The handler's call in the next call record, with what execute does for the outermost
    // run (the depth limit and the native floor, the input guard, the global exception
    // handler, the objects' synchronisation) and no more. A handler whose parameter declares
    // a type, or a record taken meanwhile, takes the general road. `holder` holds the
    // handler's parent, if it is that, until the call has returned.
    static Variant runHandler(Engine& engine, objects::builtin::FunctionObject& function, Variant& argument,
                              const Reference::Local<IJEXObject>* holder);

    Execution(Engine& engine, const vm::StackFrame& frame, std::uint64_t depth, LogLevel level)
        : mEngine(engine), mFrame(frame), mDepth(depth), mLevel(level),
          mLogged(!(level < Log::getLogLevel(LogType::Runtime))) {}
    ~Execution() {
        if (mPushed) {
            mEngine.mContextStack.pop_back();
            mEngine.noteTopFrame();
        }
        if (mDepth == 0)
            mEngine.releaseDeepStack();
        if (!mDone)
            log(u" : escaped");
        if (!mInputGuard.empty())
            InputHook::unlock(mInputGuard);
    }

    void logStart() const {
        if (!mLogged)
            return;
        Log::write(mLevel, LogType::Runtime, [this](QTextStream& s) {
            s << "Engine exec[" << mDepth << "] : src=" << mFrame.url().toString() << ' '
              << mFrame.code().name.q_str();
        }, nullptr, false);
    }
    void log(const char16_t* text) const {
        if (!mLogged)
            return;
        Log::write(mLevel, LogType::Runtime, [this, text](QTextStream& s) {
            s << "Engine exec[" << mDepth << ']' << QString::fromUtf16(text);
        }, nullptr, false);
    }

    void takeInputGuard(std::chrono::nanoseconds timeout) { mInputGuard = InputHook::lock(timeout); }
    void push(vm::StackFrame& frame) {
        mEngine.mContextStack.push_back(&frame);
        mEngine.noteTopFrame();
        mPushed = true;
    }
    // The normal end: the stack must be back where it was.
    void finish() {
        mEngine.mContextStack.pop_back();
        mEngine.noteTopFrame();
        mPushed = false;
        const std::size_t currentStackDepth = mDepth;
        if (currentStackDepth != mEngine.mContextStack.size())
            assertion_failed(__FILE__, __LINE__, "currentStackDepth == mContextStack.size()");
        mDone = true;
        log(u" : OK");
    }

private:
    Engine& mEngine;
    const vm::StackFrame& mFrame;
    const std::uint64_t mDepth;
    const LogLevel mLevel;
    // Asked once, before any writer is built: every call pays for these lines, almost always
    // unlogged.
    const bool mLogged;
    bool mPushed = false;
    bool mDone = false;
    InputHook::input_guard_id_t mInputGuard;
};

} // namespace jex
