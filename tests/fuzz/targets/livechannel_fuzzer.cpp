// libFuzzer target for the reader of the channel between the workbench and a program it
// started: the bytes a peer sends, cut into messages.
//
// The input is a byte stream, fed to the reader in pieces whose sizes its first byte chooses.
// Invariants checked (abort on violation): the reader never crashes or throws, it holds no more
// than one message and the bytes read so far, once it refuses the stream it refuses everything
// after, and every message it reads is written back by the encoder as the very bytes it came in
// (with the entries placed among a file's lines without a fault).
#include "fuzzcheck.h"

#include "langfile/LiveChannel.h"

#include <cstdint>

namespace {

QByteArray Encoded(const TLiveMessage &Message)
{
    switch (Message.Kind) {
    case TLiveKind::Show:
        return EncodeLiveShow(Message.File, Message.Entries).join();
    case TLiveKind::Raise:
        return EncodeLiveRaise();
    case TLiveKind::Pick:
        return EncodeLivePick(Message.Pick);
    }
    return QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 97;
    const QByteArray stream(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    TLiveReader reader;
    bool refused = false;
    qsizetype consumed = 0;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        reader.Append(stream.mid(at, piece));
        TLiveMessage message;
        for (;;) {
            const TLiveReader::TResult result = reader.Next(&message);
            if (result == TLiveReader::TResult::NeedMore)
                break;
            if (result == TLiveReader::TResult::Malformed) {
                refused = true;
                break;
            }
            Check(!refused, "nothing is read after a refusal");
            const QByteArray again = Encoded(message);
            Check(stream.mid(consumed, again.size()) == again, "a message read is written back as it came");
            consumed += again.size();
            if (message.Kind == TLiveKind::Show)
                LinesWithLiveEntries({QStringLiteral("[S]"), QStringLiteral("(!)N=V")}, message.Entries);
        }
        if (refused) {
            Check(reader.Next(&message) == TLiveReader::TResult::Malformed, "a refused stream stays refused");
            break;
        }
        Check(reader.Pending() <= MaxLiveMessageSize + 4 + piece, "the reader holds one message at most");
    }
    return 0;
}
