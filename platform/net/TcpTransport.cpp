#include "platform/net/TcpTransport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <map>
#include <random>
#include <set>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <asio.hpp>

#include "platform/net/FrameCodec.h"
#include "platform/net/HostRelay.h"
#include "platform/net/InboundQueue.h"
#include "platform/net/Outbox.h"
#include "platform/net/WakeUp.h"

namespace platform::net {

namespace {

    using asio::ip::tcp;

    constexpr std::size_t kReadChunk = 256 * 1024;
    // A frame longer than this is read by one caller at a time: the room
    // such frames take while they come in stays bounded.
    constexpr std::size_t kLongFrameBytes = std::size_t { 1 } << 20;
    // Connections accepted and not yet HELLO or ENUM at once; more are
    // closed at once, so connections that say nothing cannot use up the
    // host's descriptors.
    constexpr std::size_t kMaxNewcomers = 64;
    // And from one address, so that one peer cannot hold them all.
    constexpr std::size_t kMaxNewcomersPerAddress = 8;
    // What one write hands the socket at most, counted as the outbox counts.
    constexpr std::size_t kWriteBatchCost = std::size_t { 1 } << 20;
    // A connection gone with this much queued gives the memory back.
    constexpr std::size_t kTrimAfterBytes = std::size_t { 16 } << 20;
    // How much longer than its own time-outs a waiting call waits for the
    // network thread's answer.
    constexpr int kAnswerMarginMs = 2000;

    struct Connection;
    using ConnectionPtr = std::shared_ptr<Connection>;

    struct Connection {
        Connection(tcp::socket socket, DecoderRole role, std::uint32_t instance)
            : socket(std::move(socket))
            , decoder(role, instance)
            , stallTimer(this->socket.get_executor())
            , handshakeTimer(this->socket.get_executor())
        {
        }

        tcp::socket socket;
        FrameDecoder decoder;
        std::vector<std::byte> readBuffer = std::vector<std::byte>(kReadChunk);
        asio::steady_timer stallTimer;
        asio::steady_timer handshakeTimer;
        std::uint64_t completed = 0; // frames read whole
        std::uint64_t received = 0; // bytes read
        bool stallArmed = false;
        bool stallLong = false; // armed for a long frame's turn
        std::uint64_t stallMark = 0;
        std::shared_ptr<Outbox> outbox = std::make_shared<Outbox>();
        bool writing = false;
        bool closeAfterWrite = false;
        bool open = true;
        bool newcomer = false; // on the host: accepted, no HELLO or ENUM yet
        asio::ip::address peer; // on the host: where it came from
        bool paused = false; // on the host: not read until its program takes
        std::uint64_t heldSince = 0; // its place among those held back, 0: none
        std::uint32_t id = 0; // on the host: the caller's player id once joined
        std::function<void(Connection&, Frame&)> onFrame;
        std::function<void(Connection&)> onClosed;
    };

    struct WriteBatch {
        std::deque<Outgoing> messages;
        std::vector<std::array<std::byte, kFrameHeaderBytes>> headers;
        std::vector<asio::const_buffer> buffers;
        std::size_t bytes = 0;
    };

    enum class DialResult { kConnected, kUnresolved, kUnreachable };

    std::shared_ptr<const std::vector<std::byte>> Share(std::vector<std::byte> bytes)
    {
        return std::make_shared<const std::vector<std::byte>>(std::move(bytes));
    }

    Outgoing WholeFrame(std::vector<std::byte> frame)
    {
        return { FrameKind::kData, 0, 0, Share(std::move(frame)), true };
    }

    bool IsKnownSystemType(std::uint32_t type)
    {
        return type == kSystemJoined || type == kSystemLeft || type == kSystemSessionLost || type == kSystemHostMoved;
    }

    std::uint32_t NewSessionInstance()
    {
        // Private to the network: the rules' one generator is never drawn here.
        std::random_device device;
        std::seed_seq seed { device(),
            static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
            static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()) };
        std::mt19937 generator(seed);
        std::uint32_t instance = 0;
        while (instance == 0)
            instance = generator();
        return instance;
    }

} // namespace

struct TcpTransport::Impl {
    enum class Mode { kNone, kHost, kCaller };

    Impl(Dispatcher& dispatcher, std::function<void()> onMessages, TransportOptions options)
        : options(std::move(options))
        , wake(dispatcher, std::move(onMessages))
        , inbound([this] { wake(); },
              [this] {
                  // The program took a message: a caller held back may be read again.
                  if (anyPaused)
                      asio::post(io, [this] { ReviewPaused(); });
              })
        , work(asio::make_work_guard(io))
    {
        thread = std::thread([this] { io.run(); });
    }

    ~Impl() { Close(); }

    // ---- GUI thread ----
    void Close()
    {
        if (closed.exchange(true))
            return;
        wake.Retire();
        work.reset();
        io.stop();
        if (thread.joinable())
            thread.join();
        // The network thread is gone: its sockets close here, so the peers
        // learn of it at once.
        asio::error_code ignored;
        if (acceptor)
            acceptor->close(ignored);
        for (const ConnectionPtr& connection : connections) {
            connection->open = false;
            connection->socket.close(ignored);
        }
        connections.clear();
        callers.clear();
        paused.clear();
        newcomersFrom.clear();
        heldBack = 0;
        longReader = nullptr;
        longWaiting.clear();
        hostConnection.reset();
        inbound.Clear();
        mode = Mode::kNone;
    }

    template <class Result> std::optional<Result> Await(std::future<Result>& answer, int withinMs)
    {
        if (answer.wait_for(std::chrono::milliseconds(withinMs + kAnswerMarginMs)) != std::future_status::ready)
            return std::nullopt;
        return answer.get();
    }

    // ---- network thread ----
    void SetSocketOptions(tcp::socket& socket) const
    {
        asio::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        socket.set_option(asio::socket_base::keep_alive(true), ignored);
        // A peer that vanishes or stops reading is noticed within about a minute.
        const int fd = socket.native_handle();
        const int idle = options.keepIdleS, interval = options.keepIntervalS, probes = options.keepProbes;
        const unsigned userTimeout = static_cast<unsigned>(options.userTimeoutMs);
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
        setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeout, sizeof userTimeout);
    }

    ConnectionPtr NewConnection(tcp::socket socket, DecoderRole role, std::uint32_t expectedInstance)
    {
        SetSocketOptions(socket);
        auto connection = std::make_shared<Connection>(std::move(socket), role, expectedInstance);
        connections.insert(connection);
        return connection;
    }

    void CloseConnection(const ConnectionPtr& connection)
    {
        if (!connection->open)
            return;
        connection->open = false;
        asio::error_code ignored;
        connection->socket.close(ignored);
        connection->stallTimer.cancel();
        connection->handshakeTimer.cancel();
        connections.erase(connection);
        paused.erase(connection);
        heldBack = paused.size();
        std::erase(longWaiting, connection.get());
        if (longReader == connection.get())
            longReader = nullptr;
        // Those it held back (a long frame's turn, a slow receiver) may read on.
        if (anyPaused)
            asio::post(io, [this] { ReviewPaused(); });
        const bool large = connection->outbox->Queued() > kTrimAfterBytes;
        connection->outbox->Clear();
        if (connection->onClosed)
            connection->onClosed(*connection);
        if (large) {
            // What its writes and reads held is let go by the handlers the
            // close cancelled, which run before this.
            asio::post(io, [] {
#if defined(__GLIBC__)
                malloc_trim(0);
#endif
            });
        }
    }

    void StartHandshakeTimer(const ConnectionPtr& connection)
    {
        connection->handshakeTimer.expires_after(std::chrono::milliseconds(options.welcomeMs));
        connection->handshakeTimer.async_wait([this, connection](const asio::error_code& error) {
            if (!error)
                CloseConnection(connection);
        });
    }

    // A frame begun and not finished in time closes the connection. On the
    // host the time counts from the frame's start, and a long frame's turn
    // has a shorter one, counted from the turn's start: a frame dripped in
    // holds the others' long frames no longer. On a caller it counts from
    // the last bytes that came: its host is the one it plays with, and a
    // long message on a slow line comes whole however long it takes.
    void WatchStall(const ConnectionPtr& connection)
    {
        if (!connection->decoder.InFrame()) {
            connection->stallArmed = false;
            return;
        }
        const bool host = mode == Mode::kHost;
        const bool longTurn = host && longReader == connection.get();
        const std::uint64_t mark = host ? connection->completed : connection->received;
        if (connection->stallArmed && connection->stallMark == mark && connection->stallLong == longTurn)
            return;
        connection->stallArmed = true;
        connection->stallLong = longTurn;
        connection->stallMark = mark;
        connection->stallTimer.expires_after(
            std::chrono::milliseconds(longTurn ? options.longFrameMs : options.stalledFrameMs));
        connection->stallTimer.async_wait([this, connection, host, mark](const asio::error_code& error) {
            if (!error && connection->open && connection->stallArmed
                && (host ? connection->completed : connection->received) == mark)
                CloseConnection(connection);
        });
    }

    void StartRead(const ConnectionPtr& connection)
    {
        connection->socket.async_read_some(asio::buffer(connection->readBuffer.data(), connection->readBuffer.size()),
            [this, connection](const asio::error_code& error, std::size_t count) {
                if (!connection->open)
                    return;
                if (error) {
                    CloseConnection(connection);
                    return;
                }
                connection->received += count;
                connection->decoder.Feed({ connection->readBuffer.data(), count });
                ReadOn(connection);
            });
    }

    // Hands on the whole frames read, each once there is room for it where
    // it goes; false when the connection has closed or is held back.
    bool TakeFrames(const ConnectionPtr& connection)
    {
        Frame frame;
        while (true) {
            if (!HasRoom(*connection) && HoldBack(connection))
                return false;
            const auto status = connection->decoder.Next(frame);
            if (status == FrameDecoder::Status::kBroken) {
                CloseConnection(connection);
                return false;
            }
            if (status == FrameDecoder::Status::kNeedMore)
                return true;
            ++connection->completed;
            connection->onFrame(*connection, frame);
            if (!connection->open)
                return false;
        }
    }

    // The frames read are handed on, then the next read, unless the
    // connection is held back.
    void ReadOn(const ConnectionPtr& connection)
    {
        if (!TakeFrames(connection))
            return;
        if (connection->id != 0 && MustWait(*connection) && HoldBack(connection))
            return;
        WatchStall(connection);
        StartRead(connection);
    }

    // Reads no further from a caller; false when, looked at again, it need
    // not wait after all (the program took what waits meanwhile).
    bool HoldBack(const ConnectionPtr& connection)
    {
        // Its own slowness is not what stalls a frame it is held in.
        connection->paused = true;
        connection->stallArmed = false;
        connection->stallTimer.cancel();
        // A read now and then while held keeps its place.
        if (connection->heldSince == 0)
            connection->heldSince = ++holds;
        paused.insert(connection);
        anyPaused = true;
        if (MustWait(*connection)) {
            heldBack = paused.size();
            TrickleWhilePaused(connection);
            return true;
        }
        paused.erase(connection);
        anyPaused = !paused.empty();
        connection->paused = false;
        connection->heldSince = 0;
        return false;
    }

    // A connection held back long would look to its peer's system like one
    // that stopped reading, and be cut after its user time-out: now and
    // then one more read keeps it open (a chunk a third of that time). What
    // such reads bring waits in its decoder until there is room for it, so
    // they stop once a chunk beyond the frame whose turn it is waits there.
    void TrickleWhilePaused(const ConnectionPtr& connection)
    {
        connection->stallTimer.expires_after(std::chrono::milliseconds(std::max(options.userTimeoutMs / 3, 1)));
        connection->stallTimer.async_wait([this, connection](const asio::error_code& error) {
            if (error || !connection->open || !connection->paused)
                return;
            const FrameDecoder& decoder = connection->decoder;
            const std::size_t turn = longReader == connection.get() ? decoder.PendingFrameBytes() : 0;
            if (decoder.BufferedBytes() >= turn + kReadChunk) {
                TrickleWhilePaused(connection);
                return;
            }
            paused.erase(connection);
            anyPaused = !paused.empty();
            heldBack = paused.size();
            connection->paused = false;
            StartRead(connection);
        });
    }

    // On the host: whether the frame begun has room where it goes, asked
    // once its header is in (a length past the caps breaks it instead).
    bool HasRoom(Connection& connection)
    {
        if (mode != Mode::kHost || connection.id == 0)
            return true;
        const auto header = connection.decoder.PeekHeader();
        if (!header || header->kind != FrameKind::kData || header->frameBytes < kFrameHeaderBytes
            || header->frameBytes > kFrameHeaderBytes + kMaxDataPayload)
            return true;
        return relay->ReserveRoom(connection.id, header->to, header->frameBytes);
    }

    // Whether a caller is held back: while too much waits for the host's
    // program, from all callers or from it, while the frame it has begun
    // finds no room where it goes, or while another caller's long frame
    // comes in when it has begun one. Long frames are read in turns, each
    // once it has room: a caller that has read one waits behind those that
    // began one since. On a caller: while too much waits for its program.
    bool MustWait(Connection& connection)
    {
        if (mode != Mode::kHost)
            return inbound.QueuedBytes() >= options.maxCallerQueueBytes;
        const bool longFrame
            = connection.decoder.PeekHeader() && connection.decoder.PendingFrameBytes() > kLongFrameBytes;
        if (longReader == &connection && (!longFrame || connection.completed != longReaderFrame)) {
            longReader = nullptr;
            asio::post(io, [this] { ReviewPaused(); });
        }
        if (inbound.QueuedBytesFrom(connection.id) >= options.maxHostQueueBytesPerCaller
            || inbound.QueuedFrom(connection.id) >= options.maxHostQueueMessagesPerCaller
            || inbound.QueuedBytes() >= options.maxHostQueueBytes || !HasRoom(connection))
            return true;
        if (longFrame && longReader != &connection) {
            const bool first = longWaiting.empty() || longWaiting.front() == &connection;
            if (longReader || !first) {
                if (std::find(longWaiting.begin(), longWaiting.end(), &connection) == longWaiting.end())
                    longWaiting.push_back(&connection);
                return true;
            }
            if (!longWaiting.empty())
                longWaiting.pop_front();
            longReader = &connection;
            longReaderFrame = connection.completed;
        }
        return false;
    }

    // Reads on from each caller held back that need wait no longer.
    // First those held back longest: room that frees goes to them in turn,
    // so a flood to a slow caller does not keep others' messages from it.
    void ReviewPaused()
    {
        std::vector<ConnectionPtr> waiting(paused.begin(), paused.end());
        paused.clear();
        std::sort(waiting.begin(), waiting.end(),
            [](const ConnectionPtr& a, const ConnectionPtr& b) { return a->heldSince < b->heldSince; });
        for (const ConnectionPtr& connection : waiting) {
            if (!connection->open)
                continue;
            if (MustWait(*connection)) {
                paused.insert(connection);
                if (!connection->paused) {
                    connection->paused = true;
                    TrickleWhilePaused(connection);
                }
                continue;
            }
            connection->paused = false;
            connection->heldSince = 0;
            ReadOn(connection);
        }
        anyPaused = !paused.empty();
        heldBack = paused.size();
    }

    void StartWrite(const ConnectionPtr& connection)
    {
        if (!connection->open || connection->writing)
            return;
        auto batch = std::make_shared<WriteBatch>();
        batch->messages = connection->outbox->Take(kWriteBatchCost);
        if (batch->messages.empty()) {
            if (connection->closeAfterWrite)
                CloseConnection(connection);
            return;
        }
        batch->headers.reserve(batch->messages.size());
        batch->buffers.reserve(batch->messages.size() * 2);
        for (const Outgoing& message : batch->messages) {
            if (!message.whole) {
                batch->headers.push_back(EncodeHeader(message.kind, message.from, message.to, message.payload->size()));
                batch->buffers.push_back(asio::buffer(batch->headers.back()));
            }
            if (!message.payload->empty())
                batch->buffers.push_back(asio::buffer(*message.payload));
            batch->bytes += message.Cost();
        }
        connection->writing = true;
        asio::async_write(
            connection->socket, batch->buffers, [this, connection, batch](const asio::error_code& error, std::size_t) {
                connection->outbox->Written(batch->bytes);
                connection->writing = false;
                if (error) {
                    CloseConnection(connection);
                    return;
                }
                // Callers held back for this one's slowness may read on.
                if (anyPaused && mode == Mode::kHost)
                    ReviewPaused();
                StartWrite(connection);
            });
    }

    // Resolves and connects within the connect time-out.
    void Dial(const Address& address, std::function<void(DialResult, std::shared_ptr<tcp::socket>)> done)
    {
        struct Attempt {
            explicit Attempt(asio::io_context& io)
                : resolver(io)
                , socket(std::make_shared<tcp::socket>(io))
                , timer(io)
            {
            }
            tcp::resolver resolver;
            std::shared_ptr<tcp::socket> socket;
            asio::steady_timer timer;
            bool resolved = false;
            bool finished = false;
        };
        auto attempt = std::make_shared<Attempt>(io);
        auto finish = [attempt, done = std::move(done)](DialResult result) {
            if (attempt->finished)
                return;
            attempt->finished = true;
            asio::error_code ignored;
            attempt->timer.cancel();
            attempt->resolver.cancel();
            if (result != DialResult::kConnected)
                attempt->socket->close(ignored);
            done(result, attempt->socket);
        };
        attempt->timer.expires_after(std::chrono::milliseconds(options.connectMs));
        attempt->timer.async_wait([attempt, finish](const asio::error_code& error) {
            if (!error)
                finish(attempt->resolved ? DialResult::kUnreachable : DialResult::kUnresolved);
        });
        attempt->resolver.async_resolve(address.host, std::to_string(address.port),
            [attempt, finish](const asio::error_code& error, const tcp::resolver::results_type& results) {
                if (attempt->finished)
                    return;
                if (error || results.empty()) {
                    finish(DialResult::kUnresolved);
                    return;
                }
                attempt->resolved = true;
                asio::async_connect(
                    *attempt->socket, results, [attempt, finish](const asio::error_code& error, const tcp::endpoint&) {
                        if (!attempt->finished)
                            finish(error ? DialResult::kUnreachable : DialResult::kConnected);
                    });
            });
    }

    // ---- the host ----
    void StartAccept()
    {
        acceptor->async_accept([this](const asio::error_code& error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !acceptor->is_open())
                return;
            asio::ip::address peer;
            if (!error) {
                asio::error_code ignored;
                peer = socket.remote_endpoint(ignored).address();
                if (peer.is_v6() && peer.to_v6().is_v4_mapped())
                    peer = asio::ip::make_address_v4(asio::ip::v4_mapped, peer.to_v6());
            }
            const auto from = newcomersFrom.find(peer);
            if (!error
                && (newcomers >= kMaxNewcomers
                    || (from != newcomersFrom.end() && from->second >= kMaxNewcomersPerAddress))) {
                asio::error_code ignored;
                socket.close(ignored);
            } else if (!error) {
                auto connection = NewConnection(std::move(socket), DecoderRole::kHost, instance);
                connection->peer = peer;
                Greet(connection);
            }
            StartAccept();
        });
    }

    void Greet(const ConnectionPtr& connection)
    {
        connection->onFrame = [this](Connection& from, Frame& frame) { OnHostFrame(from, frame); };
        connection->newcomer = true;
        ++newcomers;
        ++newcomersFrom[connection->peer];
        connection->onClosed = [this](Connection& gone) {
            Welcomed(gone);
            if (gone.id == 0)
                return;
            callers.erase(gone.id);
            relay->RemoveCaller(gone.id);
        };
        StartHandshakeTimer(connection);
        StartRead(connection);
    }

    ConnectionPtr Find(Connection& connection)
    {
        for (const ConnectionPtr& candidate : connections)
            if (candidate.get() == &connection)
                return candidate;
        return nullptr;
    }

    // A newcomer that said HELLO or ENUM, or went, is one no longer.
    void Welcomed(Connection& connection)
    {
        if (connection.newcomer) {
            connection.newcomer = false;
            --newcomers;
            const auto from = newcomersFrom.find(connection.peer);
            if (from != newcomersFrom.end() && --from->second == 0)
                newcomersFrom.erase(from);
        }
    }

    void OnHostFrame(Connection& connection, Frame& frame)
    {
        switch (frame.kind) {
        case FrameKind::kHello: {
            connection.handshakeTimer.cancel();
            Welcomed(connection);
            const auto hello = DecodeHello(frame.payload);
            const ConnectionPtr self = Find(connection);
            if (callers.size() >= options.maxCallers) {
                // The game is full: refused before it joins, unanswered.
                CloseConnection(self);
                break;
            }
            const std::uint32_t id = relay->AddCaller(hello->name, [](std::uint32_t newcomer, Outbox& outbox) {
                outbox.Push(WholeFrame(EncodeWelcome({ newcomer, HostRelay::kHostId })));
            });
            connection.id = id;
            connection.outbox = relay->OutboxOf(id);
            callers[id] = self;
            if (options.admitMs > 0)
                WatchAdmission(self, 0);
            break;
        }
        case FrameKind::kEnum: {
            connection.handshakeTimer.cancel();
            Welcomed(connection);
            connection.outbox->Push(
                WholeFrame(EncodeEnumReply({ kProtocolVersion, instance, boundPort, sessionName })));
            connection.closeAfterWrite = true;
            StartWrite(Find(connection));
            break;
        }
        case FrameKind::kData:
            relay->FromCaller(connection.id, frame.to, std::move(frame.payload));
            break;
        default:
            break; // the decoder lets no other kind through
        }
    }

    // A caller not taken in as a player in time is closed, once the program
    // has dealt with all it sent until then: a box up on the host, or a
    // flood before it, costs an honest newcomer nothing.
    void WatchAdmission(const ConnectionPtr& connection, std::uint64_t through)
    {
        const int ms = through == 0 ? options.admitMs : std::max(options.admitMs / 4, 10);
        connection->handshakeTimer.expires_after(std::chrono::milliseconds(ms));
        connection->handshakeTimer.async_wait([this, connection, through](const asio::error_code& error) {
            if (error || !connection->open || relay->IsAdmitted(connection->id))
                return;
            const std::uint64_t mark = through == 0 ? relay->LastOrder() : through;
            // Taken in while the program dealt with its messages counts: the
            // admission is looked at after them.
            if (inbound.HandledFrom(connection->id, mark) && !relay->IsAdmitted(connection->id))
                CloseConnection(connection);
            else if (!relay->IsAdmitted(connection->id))
                WatchAdmission(connection, mark);
        });
    }

    void OnRelayWake(std::uint32_t id)
    {
        asio::post(io, [this, id] {
            const auto it = callers.find(id);
            if (it != callers.end())
                StartWrite(it->second);
        });
    }

    void OnRelayOverflow(std::uint32_t id)
    {
        asio::post(io, [this, id] {
            const auto it = callers.find(id);
            if (it != callers.end())
                CloseConnection(it->second);
        });
    }

    // ---- a caller ----
    void OnCallerFrame(Connection& connection, Frame& frame, const std::shared_ptr<std::promise<bool>>& joined)
    {
        switch (frame.kind) {
        case FrameKind::kWelcome: {
            connection.handshakeTimer.cancel();
            const auto welcome = DecodeWelcome(frame.payload);
            connection.id = welcome->callerId;
            localId = welcome->callerId;
            connected = true;
            joined->set_value(true);
            break;
        }
        case FrameKind::kData:
            inbound.Push({ frame.from, std::move(frame.payload), frame.to });
            break;
        case FrameKind::kSystem:
            // Records of a type we do not know are ignored.
            if (IsKnownSystemType(DecodeSystemRecord(frame.payload)->type))
                inbound.Push({ 0, std::move(frame.payload) });
            break;
        default:
            break;
        }
    }

    TransportOptions options;
    WakeUp wake;
    InboundQueue inbound;
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;

    std::atomic<bool> closed { false };
    std::atomic<Mode> mode { Mode::kNone };
    std::atomic<std::uint32_t> localId { 0 };
    std::atomic<bool> connected { false }; // a caller's host connection is up
    std::uint16_t boundPort = 0;
    std::uint32_t instance = 0;
    std::string sessionName;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<HostRelay> relay;
    std::shared_ptr<Outbox> callerOutbox; // set before Join answers

    // Network thread only (and Close, once the thread has ended).
    std::set<ConnectionPtr> connections;
    std::map<std::uint32_t, ConnectionPtr> callers;
    ConnectionPtr hostConnection;
    std::size_t newcomers = 0;
    std::map<asio::ip::address, std::size_t> newcomersFrom;
    // Callers held back, and the one reading a long frame.
    std::set<ConnectionPtr> paused;
    std::uint64_t holds = 0; // connections held back so far
    Connection* longReader = nullptr;
    std::uint64_t longReaderFrame = 0; // its frames read when its turn began
    std::deque<Connection*> longWaiting; // callers whose long frame waits its turn
    std::atomic<bool> anyPaused { false };
    std::atomic<std::size_t> heldBack { 0 };
};

TcpTransport::TcpTransport(Dispatcher& dispatcher, std::function<void()> onMessages, TransportOptions options)
    : m_impl(std::make_unique<Impl>(dispatcher, std::move(onMessages), std::move(options)))
{
}

TcpTransport::~TcpTransport() = default;

bool TcpTransport::EnumSessions(std::string_view text, std::uint16_t defaultPort, std::vector<SessionInfo>& out)
{
    Impl& impl = *m_impl;
    const auto address = ParseAddress(text, defaultPort);
    if (!address || impl.closed)
        return false;
    // nullopt: the address does not resolve.
    using Answer = std::optional<std::vector<SessionInfo>>;
    auto promise = std::make_shared<std::promise<Answer>>();
    auto answered = std::make_shared<bool>(false);
    auto answer = [promise, answered](Answer value) {
        if (!*answered) {
            *answered = true;
            promise->set_value(std::move(value));
        }
    };
    auto future = promise->get_future();
    asio::post(impl.io, [&impl, address = *address, answer] {
        impl.Dial(address, [&impl, address, answer](DialResult result, std::shared_ptr<tcp::socket> socket) {
            if (result == DialResult::kUnresolved) {
                answer(std::nullopt);
                return;
            }
            if (result == DialResult::kUnreachable) {
                answer(std::vector<SessionInfo>());
                return;
            }
            const auto connection = impl.NewConnection(std::move(*socket), DecoderRole::kEnquirer, 0);
            connection->onFrame = [&impl, address, answer](Connection& from, Frame& frame) {
                const auto reply = DecodeEnumReply(frame.payload);
                std::vector<SessionInfo> sessions;
                // Only sessions of our own version are listed.
                if (reply && reply->version == kProtocolVersion && reply->instance != 0)
                    sessions.push_back({ reply->instance, reply->name, address.host, address.port });
                answer(std::move(sessions));
                impl.CloseConnection(impl.Find(from));
            };
            connection->onClosed = [answer](Connection&) { answer(std::vector<SessionInfo>()); };
            connection->outbox->Push(WholeFrame(EncodeEnum()));
            connection->handshakeTimer.expires_after(std::chrono::milliseconds(impl.options.enumReplyMs));
            connection->handshakeTimer.async_wait([&impl, connection](const asio::error_code& error) {
                if (!error)
                    impl.CloseConnection(connection);
            });
            impl.StartWrite(connection);
            impl.StartRead(connection);
        });
    });
    const auto result = impl.Await(future, impl.options.connectMs + impl.options.enumReplyMs);
    if (!result)
        return true; // nobody answered
    if (!*result)
        return false;
    out = std::move(**result);
    return true;
}

bool TcpTransport::Host(std::string_view session, std::string_view, std::uint16_t port)
{
    Impl& impl = *m_impl;
    if (impl.closed || impl.mode != Impl::Mode::kNone)
        return false;
    asio::error_code error;
    auto acceptor = std::make_unique<tcp::acceptor>(impl.io);
    auto open = [&](const tcp::endpoint& endpoint, bool dualStack) {
        error.clear();
        acceptor->close(error);
        acceptor->open(endpoint.protocol(), error);
        if (!error && dualStack)
            acceptor->set_option(asio::ip::v6_only(false), error);
        if (!error)
            acceptor->set_option(tcp::acceptor::reuse_address(true), error);
        if (!error)
            acceptor->bind(endpoint, error);
        if (!error)
            acceptor->listen(asio::socket_base::max_listen_connections, error);
        return !error;
    };
    if (impl.options.bindAddress.empty()) {
        if (!open({ asio::ip::address_v6::any(), port }, true) && !open({ asio::ip::address_v4::any(), port }, false))
            return false;
    } else {
        const auto address = asio::ip::make_address(impl.options.bindAddress, error);
        if (error || !open({ address, port }, false))
            return false;
    }
    impl.boundPort = acceptor->local_endpoint(error).port();
    impl.acceptor = std::move(acceptor);
    impl.instance = NewSessionInstance();
    impl.sessionName = CleanName(session);
    impl.relay = std::make_unique<HostRelay>(
        impl.inbound, impl.options.maxQueuedBytes, [&impl](std::uint32_t id) { impl.OnRelayWake(id); },
        [&impl](std::uint32_t id) { impl.OnRelayOverflow(id); });
    impl.localId = HostRelay::kHostId;
    impl.mode = Impl::Mode::kHost;
    asio::post(impl.io, [&impl] { impl.StartAccept(); });
    return true;
}

std::uint16_t TcpTransport::BoundPort() const { return m_impl->boundPort; }

bool TcpTransport::Join(const SessionInfo& session, std::string_view player)
{
    Impl& impl = *m_impl;
    if (impl.closed || impl.mode != Impl::Mode::kNone || session.instance == 0)
        return false;
    const auto address = ParseAddress(session.host.find(':') != std::string::npos && session.host.front() != '['
            ? "[" + session.host + "]"
            : session.host,
        session.port);
    if (!address)
        return false;
    impl.mode = Impl::Mode::kCaller;
    auto joined = std::make_shared<std::promise<bool>>();
    auto future = joined->get_future();
    const Hello hello { kProtocolVersion, session.instance, std::string(player) };
    asio::post(impl.io, [&impl, address = *address, joined, hello] {
        impl.Dial(address, [&impl, joined, hello](DialResult result, std::shared_ptr<tcp::socket> socket) {
            if (result != DialResult::kConnected) {
                joined->set_value(false);
                return;
            }
            const auto connection = impl.NewConnection(std::move(*socket), DecoderRole::kCaller, 0);
            impl.hostConnection = connection;
            impl.callerOutbox = connection->outbox;
            connection->onFrame
                = [&impl, joined](Connection& from, Frame& frame) { impl.OnCallerFrame(from, frame, joined); };
            connection->onClosed = [&impl, joined](Connection& gone) {
                if (gone.id == 0) {
                    joined->set_value(false);
                    return;
                }
                impl.connected = false;
                impl.inbound.Push({ 0, EncodeSystemRecord({ kSystemSessionLost, 0, {} }) });
            };
            connection->outbox->Push(WholeFrame(EncodeHello(hello)));
            impl.StartHandshakeTimer(connection);
            impl.StartWrite(connection);
            impl.StartRead(connection);
        });
    });
    const auto result = impl.Await(future, impl.options.connectMs + impl.options.welcomeMs);
    if (result && *result)
        return true;
    // No welcome: the attempt ends here and the transport may try again.
    std::promise<void> ended;
    auto done = ended.get_future();
    asio::post(impl.io, [&impl, &ended] {
        if (impl.hostConnection) {
            impl.hostConnection->onClosed = nullptr;
            impl.CloseConnection(impl.hostConnection);
            impl.hostConnection.reset();
        }
        ended.set_value();
    });
    done.wait();
    // A welcome that came after the wait ended counts for nothing.
    impl.connected = false;
    impl.localId = 0;
    impl.mode = Impl::Mode::kNone;
    return false;
}

bool TcpTransport::SendTo(std::uint32_t to, std::span<const std::byte> bytes)
{
    Impl& impl = *m_impl;
    if (impl.closed || bytes.size() > kMaxDataPayload)
        return false;
    if (impl.mode == Impl::Mode::kHost)
        return impl.relay->FromHost(to, bytes);
    if (impl.mode != Impl::Mode::kCaller || !impl.connected || to == impl.localId)
        return false;
    auto& outbox = *impl.callerOutbox;
    const bool wasEmpty = outbox.Push({ FrameKind::kData, 0, to, Share({ bytes.begin(), bytes.end() }) });
    if (outbox.Queued() > impl.options.maxQueuedBytes) {
        // The host stopped reading: the session is lost.
        asio::post(impl.io, [&impl] {
            if (impl.hostConnection)
                impl.CloseConnection(impl.hostConnection);
        });
    } else if (wasEmpty) {
        asio::post(impl.io, [&impl] {
            if (impl.hostConnection)
                impl.StartWrite(impl.hostConnection);
        });
    }
    return true;
}

std::optional<Received> TcpTransport::Receive() { return m_impl->inbound.Pop(); }

std::uint32_t TcpTransport::LocalPlayerId() const { return m_impl->localId; }

bool TcpTransport::IsHost() const { return m_impl->mode == Impl::Mode::kHost; }

void TcpTransport::Close() { m_impl->Close(); }

void TcpTransport::Admit(std::uint32_t player)
{
    if (m_impl->mode == Impl::Mode::kHost && m_impl->relay)
        m_impl->relay->Admit(player);
}

std::size_t TcpTransport::HeldBackCallers() const { return m_impl->heldBack; }

std::size_t TcpTransport::WaitingBytes() const { return m_impl->inbound.QueuedBytes(); }

std::size_t TcpTransport::WaitingBytesFrom(std::uint32_t caller) const
{
    return m_impl->inbound.QueuedBytesFrom(caller);
}

std::size_t TcpTransport::QueuedFor(std::uint32_t caller) const
{
    return m_impl->mode == Impl::Mode::kHost && m_impl->relay ? m_impl->relay->QueuedFor(caller) : 0;
}

} // namespace platform::net
