// The frame decoder of each side on any bytes, fed in pieces whose sizes the
// input picks, and the system record and address readers on the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/net/FrameCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::net;
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data) + 1, size - 1);
    for (DecoderRole role : { DecoderRole::kHost, DecoderRole::kCaller, DecoderRole::kEnquirer }) {
        FrameDecoder decoder(role, 77);
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            decoder.Feed(bytes.subspan(at, std::min(piece, bytes.size() - at)));
            Frame frame;
            FrameDecoder::Status status;
            while ((status = decoder.Next(frame)) == FrameDecoder::Status::kFrame) {
                // What passed the checks reads as its kind says.
                const bool readable = frame.kind == FrameKind::kData
                    || (frame.kind == FrameKind::kHello && DecodeHello(frame.payload))
                    || (frame.kind == FrameKind::kWelcome && DecodeWelcome(frame.payload))
                    || (frame.kind == FrameKind::kSystem && DecodeSystemRecord(frame.payload))
                    || (frame.kind == FrameKind::kEnum && DecodeEnum(frame.payload))
                    || (frame.kind == FrameKind::kEnumReply && DecodeEnumReply(frame.payload));
                if (!readable || frame.payload.size() > kMaxDataPayload)
                    __builtin_trap();
            }
            if (status == FrameDecoder::Status::kBroken)
                break;
        }
    }
    if (const auto record = DecodeSystemRecord(bytes); record && record->name.size() > kMaxNameBytes)
        __builtin_trap();
    ParseAddress(std::string_view(reinterpret_cast<const char*>(data), size), kDefaultPort);
    return 0;
}
