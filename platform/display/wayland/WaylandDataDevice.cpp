// Index: the data device and the offers; the program's clipboard offered (the source, the
// transfers); another program's clipboard read.
#include "../../win/Clipboard.h"
#include "../../win/EventLog.h"
#include "../../win/MessageQueue.h"
#include "../../win/WinApi.h"

#include "WaylandDataDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A write to a pipe takes at most this much at once: the rest waits until the pipe has room.
constexpr std::size_t kPiece = 64 * 1024;

int MillisecondsUntil(Clock::time_point until)
{
    return std::max(0, int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count()));
}

} // namespace

WaylandDataDevice::WaylandDataDevice(WaylandConnection& connection, WaitSet& waits) : m_x(connection), m_waits(waits)
{
    SeatReady();
}

WaylandDataDevice::~WaylandDataDevice()
{
    for (auto& [fd, transfer] : m_transfers) {
        m_waits.Watch(fd, {});
        close(fd);
    }
    for (auto& [offer, o] : m_offers)
        wl_data_offer_destroy(offer);
    if (m_source)
        wl_data_source_destroy(m_source);
    if (m_device)
        wl_data_device_release(m_device);
}

void WaylandDataDevice::SeatReady()
{
    if (m_device || !m_x.seat || !m_x.dataDevices)
        return;
    m_device = wl_data_device_manager_get_data_device(m_x.dataDevices, m_x.seat);
    static const wl_data_device_listener listener = [] {
        wl_data_device_listener l{};
        l.data_offer = OnDataOffer;
        // Drops come with the next part of the work; an offer entering a window is let go.
        l.enter = [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {};
        l.leave = [](void*, wl_data_device*) {};
        l.motion = [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {};
        l.drop = [](void*, wl_data_device*) {};
        l.selection = OnSelection;
        return l;
    }();
    wl_data_device_add_listener(m_device, &listener, this);
}

// --- Offers ---

void WaylandDataDevice::OnDataOffer(void* data, wl_data_device*, wl_data_offer* offer)
{
    auto* d = static_cast<WaylandDataDevice*>(data);
    d->m_offers[offer].offer = offer;
    static const wl_data_offer_listener listener = [] {
        wl_data_offer_listener l{};
        l.offer = OnOfferType;
        l.source_actions = [](void*, wl_data_offer*, uint32_t) {};
        l.action = [](void*, wl_data_offer*, uint32_t) {};
        return l;
    }();
    wl_data_offer_add_listener(offer, &listener, d);
}

void WaylandDataDevice::OnOfferType(void* data, wl_data_offer* offer, const char* type)
{
    auto* d = static_cast<WaylandDataDevice*>(data);
    auto& types = d->m_offers[offer].types;
    // A peer that names types without end is not followed that far.
    if (types.size() < 64)
        types.emplace_back(type);
}

void WaylandDataDevice::DropOffer(wl_data_offer* offer)
{
    if (!offer)
        return;
    m_offers.erase(offer);
    wl_data_offer_destroy(offer);
}

// The clipboard changed hands. An offer of the program's own source is its own copy coming back:
// the window system's clipboard already holds it.
void WaylandDataDevice::OnSelection(void* data, wl_data_device*, wl_data_offer* offer)
{
    auto* d = static_cast<WaylandDataDevice*>(data);
    if (d->m_selection && d->m_selection != offer)
        d->DropOffer(d->m_selection);
    d->m_selection = nullptr;
    d->m_fetched = false;
    if (d->m_source) {
        d->DropOffer(offer);
        return;
    }
    d->m_selection = offer;
}

std::optional<BOOL> WaylandDataDevice::ClipboardOffers(UINT format)
{
    if (m_x.Lost() || m_source || !m_device)
        return std::nullopt;
    if (!m_selection)
        return FALSE;
    const auto found = m_offers.find(m_selection);
    return format == CF_TEXT && found != m_offers.end() && PreferredTextType(found->second.types).has_value();
}

// --- The program's clipboard, offered ---

void WaylandDataDevice::ClipboardChanged()
{
    if (m_x.Lost() || !m_device || !m_x.dataDevices)
        return;
    if (m_source)
        wl_data_source_destroy(m_source);
    m_converted.clear();
    m_source = wl_data_device_manager_create_data_source(m_x.dataDevices);
    static const wl_data_source_listener listener = [] {
        wl_data_source_listener l{};
        l.target = [](void*, wl_data_source*, const char*) {};
        l.send = OnSend;
        l.cancelled = OnCancelled;
        l.dnd_drop_performed = [](void*, wl_data_source*) {};
        l.dnd_finished = [](void*, wl_data_source*) {};
        l.action = [](void*, wl_data_source*, uint32_t) {};
        return l;
    }();
    wl_data_source_add_listener(m_source, &listener, this);
    for (const std::string& type : TextTypesOffered())
        wl_data_source_offer(m_source, type.c_str());
    // The compositor takes a selection set for the input that caused it: the newest press or key.
    wl_data_device_set_selection(m_device, m_source, m_x.inputSerial);
    m_x.Flush();
}

void WaylandDataDevice::OnCancelled(void* data, wl_data_source* source)
{
    auto* d = static_cast<WaylandDataDevice*>(data);
    if (d->m_source == source)
        d->m_source = nullptr;
    d->m_converted.clear();
    wl_data_source_destroy(source);
}

// Another program asks for the clipboard in a type, through a pipe: the text is converted once
// per change and written as the pipe takes it.
void WaylandDataDevice::OnSend(void* data, wl_data_source*, const char* type, int32_t fd)
{
    auto* d = static_cast<WaylandDataDevice*>(data);
    const std::optional<TextEncoding> encoding = EncodingOfMimeType(type);
    if (!encoding || d->m_transfers.size() >= kMostTransfers) {
        if (encoding)
            EventLog::Instance().Add("display: too many programs read the clipboard at once; one was refused");
        close(fd);
        return;
    }
    auto& converted = d->m_converted[*encoding];
    if (!converted) {
        const std::optional<std::string> text = Clipboard::Instance().Text();
        converted = std::make_shared<const std::string>(TextForOthers(text.value_or(""), *encoding));
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    d->m_transfers[fd] = Transfer{fd, converted, 0, Clock::now() + std::chrono::milliseconds(kSendMilliseconds)};
    d->m_waits.Watch(fd, [d, fd] { d->Send(fd); });
    d->m_waits.Wanting(fd, [d, fd] {
        const auto found = d->m_transfers.find(fd);
        return WaitSet::Wants{true, found == d->m_transfers.end() ? 0 : MillisecondsUntil(found->second.until)};
    });
    d->Send(fd);
}

void WaylandDataDevice::Send(int fd)
{
    const auto found = m_transfers.find(fd);
    if (found == m_transfers.end())
        return;
    Transfer& t = found->second;
    while (t.sent < t.bytes->size()) {
        const std::size_t piece = std::min(kPiece, t.bytes->size() - t.sent);
        const ssize_t written = write(fd, t.bytes->data() + t.sent, piece);
        if (written > 0) {
            t.sent += std::size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            if (Clock::now() < t.until)
                return;
            EventLog::Instance().Add("display: a program that asked for the clipboard did not read it in " +
                                     std::to_string(kSendMilliseconds / 1000) + " s; it was given up");
        }
        // The reader went away (EPIPE), or took too long.
        break;
    }
    EndTransfer(fd);
}

void WaylandDataDevice::EndTransfer(int fd)
{
    m_waits.Watch(fd, {});
    m_transfers.erase(fd);
    close(fd);
}

// --- Another program's clipboard, read ---

void WaylandDataDevice::ClipboardWanted()
{
    if (m_x.Lost() || m_source || !m_selection || m_fetched)
        return;
    const auto found = m_offers.find(m_selection);
    if (found == m_offers.end())
        return;
    const std::optional<std::string> type = PreferredTextType(found->second.types);
    if (!type)
        return;
    const std::optional<std::string> bytes = Read(m_selection, *type);
    if (!bytes)
        return;
    Clipboard::Instance().ReplaceFromOutside(TextFromOthers(*bytes, *EncodingOfMimeType(*type)));
    m_fetched = true;
}

// Asks the owner for its text through a pipe and reads it to the end, within the deadline and
// the size limit, serving the compositor's events and the program's other input meanwhile.
std::optional<std::string> WaylandDataDevice::Read(wl_data_offer* offer, const std::string& type)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return std::nullopt;
    wl_data_offer_receive(offer, type.c_str(), pipeFds[1]);
    close(pipeFds[1]);
    m_x.Flush();
    const int in = pipeFds[0];
    ++m_waiting;
    struct Done {
        int& waiting;
        int fd;
        ~Done()
        {
            --waiting;
            close(fd);
        }
    } done{m_waiting, in};
    const auto until = Clock::now() + std::chrono::milliseconds(kFetchMilliseconds);
    std::string bytes;
    const std::map<int, std::function<void()>>* watched = m_waits.Watched();
    // The person may end the program while another program keeps it waiting (quit, a signal):
    // the owner of that input posts WM_QUIT, and the wait gives up.
    while (!m_x.Lost() && !MessageQueue::Instance().QuitPosted()) {
        const int left = MillisecondsUntil(until);
        if (left <= 0) {
            EventLog::Instance().Add("display: a text from another program took longer than " +
                                     std::to_string(kFetchMilliseconds / 1000) + " s and was given up");
            return std::nullopt;
        }
        std::vector<pollfd> waits{{in, POLLIN, 0}, {m_x.Descriptor(), POLLIN, 0}};
        for (const auto& [fd, ready] : *watched)
            if (!m_transfers.count(fd))
                waits.push_back({fd, POLLIN, 0});
        if (poll(waits.data(), waits.size(), left) <= 0)
            continue;
        if (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[65536];
            const ssize_t got = read(in, chunk, sizeof chunk);
            if (got == 0)
                return bytes;
            if (got > 0) {
                if (bytes.size() + std::size_t(got) > kMostFetchedBytes) {
                    EventLog::Instance().Add("display: refused a text of more than " +
                                             std::to_string(kMostFetchedBytes >> 20) + " MB from another program");
                    return std::nullopt;
                }
                bytes.append(chunk, std::size_t(got));
            } else if (errno != EAGAIN && errno != EINTR) {
                return std::nullopt;
            }
        }
        if (waits[1].revents & (POLLIN | POLLHUP | POLLERR))
            m_x.Dispatch();
        for (std::size_t i = 2; i < waits.size(); ++i) {
            if (!(waits[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const auto found = watched->find(waits[i].fd);
            if (found == watched->end())
                continue;
            const std::function<void()> ready = found->second;
            m_served.insert(waits[i].fd);
            ready();
        }
        // The offer went while we waited (its owner left): its text is no more to be had.
        if (m_selection != offer) {
            EventLog::Instance().Add("display: the owner of the clipboard went away before it gave its text");
            return std::nullopt;
        }
    }
    if (MessageQueue::Instance().QuitPosted())
        EventLog::Instance().Add("display: a wait for another program was given up");
    return std::nullopt;
}

} // namespace platform
