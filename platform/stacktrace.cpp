#include "platform/stacktrace.h"

#include "platform/exceptions.h"

#include <boost/stacktrace/frame.hpp>

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace {

constexpr int MaxFrames = 62;
constexpr unsigned RingSize = 8;

// One recorded throw. Plain data: the per-thread ring is zero-initialised without any
// constructor, and recording allocates nothing, so even a throw of std::bad_alloc is recorded.
struct ThrowRecord
{
    const void *object;
    const std::type_info *type;
    int count;
    void *frames[MaxFrames];
};

// The last throws of a thread. A handler usually reads the newest one; a few more cover
// exceptions thrown and handled while another one is on its way to the handler.
struct ThrowRing
{
    ThrowRecord records[RingSize];
    unsigned next;
};

thread_local ThrowRing ring;
std::atomic<bool> tracing{false};

using CxaThrow = void (*)(void *, std::type_info *, void (*)(void *));

CxaThrow realThrow()
{
    static const CxaThrow real = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return real;
}

// Every throw is recorded, with its frames only while tracing is on: a later exception object
// at the same address then never picks up the frames of an earlier one.
// Kept out of line so that the frames to drop are always this function and the hook.
__attribute__((noinline)) void recordThrow(const void *object, const std::type_info *type)
{
    constexpr int Own = 2;
    ThrowRecord &record = ring.records[ring.next % RingSize];
    ++ring.next;
    record.object = object;
    record.type = type;
    record.count = 0;
    if (!tracing.load(std::memory_order_relaxed))
        return;
    void *frames[MaxFrames + Own];
    const int n = backtrace(frames, MaxFrames + Own);
    record.count = std::max(0, n - Own);
    std::copy(frames + Own, frames + Own + record.count, record.frames);
}

const ThrowRecord *findRecord(const void *object, const std::type_info &type)
{
    for (unsigned back = 1; back <= RingSize; ++back) {
        const ThrowRecord &record = ring.records[(ring.next - back) % RingSize];
        if (!record.type || *record.type != type)
            continue;
        if (object && record.object != object)
            continue;
        return &record;
    }
    return nullptr;
}

QString frameLine(const void *returnAddress)
{
    // A return address points behind its call, which may already be the next function after
    // a call that never returns (a throw); one byte back lies inside the call.
    const boost::stacktrace::frame frame(static_cast<const char *>(returnAddress) - 1);
    QString line = QString::fromStdString(frame.name());
    if (line.isEmpty())
        line = QStringLiteral("Unknown function");
    const std::string file = frame.source_file();
    if (!file.empty()) {
        line += QStringLiteral(" (") + QFileInfo(QString::fromStdString(file)).fileName();
        if (const std::size_t number = frame.source_line())
            line += QLatin1Char(':') + QString::number(number);
        line += QLatin1Char(')');
    }
    return line;
}

QString typeName(const std::type_info &type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
}

} // namespace

// Every throw of the program passes here before the C++ runtime's own __cxa_throw: the
// program's definition takes precedence over the runtime library's, for the program's own
// code and for the shared libraries it loads.
void __cxxabiv1::__cxa_throw(void *thrown, std::type_info *type, void (*destructor)(void *))
{
    recordThrow(thrown, type);
    const CxaThrow real = realThrow();
    if (!real)
        std::abort();
    real(thrown, type, destructor);
    __builtin_unreachable();
}

void SetStackTracing(bool on)
{
    tracing.store(on, std::memory_order_relaxed);
}

bool StackTracing()
{
    return tracing.load(std::memory_order_relaxed);
}

CaughtException CurrentException()
{
    CaughtException caught;
    const std::type_info *type = abi::__cxa_current_exception_type();
    if (!type)
        return caught;
    // The recorded throw is found by its exception object; only a polymorphic exception
    // tells where that object is, anything else is found by its type.
    const void *object = nullptr;
    try {
        throw;
    } catch (const Exception &e) {
        caught.Message = e.Message;
        object = dynamic_cast<const void *>(&e);
    } catch (const std::exception &e) {
        caught.Message = QString::fromLocal8Bit(e.what());
        object = dynamic_cast<const void *>(&e);
    } catch (...) {
        caught.Message = typeName(*type);
    }
    if (const ThrowRecord *record = findRecord(object, *type)) {
        for (int i = 0; i < record->count; ++i)
            caught.Trace.append(frameLine(record->frames[i]));
    }
    return caught;
}
