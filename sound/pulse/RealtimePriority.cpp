/*
 * Tries to get SCHED_FIFO for one thread in up to three ways, stopping at the first that works:
 * the system call at the priority wanted, the same call at a lower rtprio limit, then a request to
 * rtkit over D-Bus. The reason for the first failure is carried along, so a final refusal tells
 * both why the direct way failed and what became of rtkit. Each bus connection and message has an
 * owner that releases it on every return path.
 */
#include "RealtimePriority.h"

#include <dbus/dbus.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace velmora {

namespace {

constexpr const char* kRtkitName = "org.freedesktop.RealtimeKit1";
constexpr const char* kRtkitPath = "/org/freedesktop/RealtimeKit1";
constexpr int kBusTimeoutMs = 500;
// What rtkit allows by default for the CPU time a real-time thread may use without sleeping.
constexpr rlim_t kRtkitRealtimeMicros = 200'000;

// Closing before the last unref is required for a private connection and forbidden for a shared
// one, so this deleter fits only what dbus_bus_get_private returns.
struct BusDeleter {
  void operator()(DBusConnection* bus) const {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
  }
};
struct MessageDeleter {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Bus = std::unique_ptr<DBusConnection, BusDeleter>;
using Message = std::unique_ptr<DBusMessage, MessageDeleter>;

// Holds a DBusError from its initialisation to its release. It cannot be copied, since two copies
// would free the same message.
class BusError {
 public:
  BusError() { dbus_error_init(&error_); }
  BusError(const BusError&) = delete;
  BusError& operator=(const BusError&) = delete;
  ~BusError() { dbus_error_free(&error_); }
  DBusError* Get() { return &error_; }
  [[nodiscard]] std::string Text() const {
    return dbus_error_is_set(&error_) ? std::string(error_.message) : std::string("no answer");
  }

 private:
  DBusError error_{};
};

// On failure errno still holds the cause, which MakeThreadRealtime puts into its answer.
bool SetFifo(pid_t thread, int priority) {
  sched_param param{};
  param.sched_priority = priority;
  // Threads the stream's thread might start do not inherit it.
  return ::sched_setscheduler(thread, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
}

std::string Fifo(int priority) {
  return "SCHED_FIFO " + std::to_string(priority);
}

// One of rtkit's integer properties (MaxRealtimePriority, RTTimeUSecMax).
std::optional<std::int64_t> RtkitProperty(DBusConnection* bus, const char* name) {
  const Message call(dbus_message_new_method_call(kRtkitName, kRtkitPath,
                                                  "org.freedesktop.DBus.Properties", "Get"));
  if (!call) {
    return std::nullopt;
  }
  // libdbus takes the address of a string pointer, so the constant needs a variable of its own.
  const char* interface = kRtkitName;
  dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                           DBUS_TYPE_INVALID);
  BusError error;
  const Message reply(
      dbus_connection_send_with_reply_and_block(bus, call.get(), kBusTimeoutMs, error.Get()));
  DBusMessageIter iter;
  if (!reply || !dbus_message_iter_init(reply.get(), &iter) ||
      dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_VARIANT) {
    return std::nullopt;
  }
  DBusMessageIter value;
  dbus_message_iter_recurse(&iter, &value);
  // The property comes wrapped in a variant, and its inner type decides how many bytes are
  // written. Both integer widths are returned as 64 bits; another type counts as no value.
  switch (dbus_message_iter_get_arg_type(&value)) {
    case DBUS_TYPE_INT32: {
      dbus_int32_t number = 0;
      dbus_message_iter_get_basic(&value, &number);
      return number;
    }
    case DBUS_TYPE_INT64: {
      dbus_int64_t number = 0;
      dbus_message_iter_get_basic(&value, &number);
      return number;
    }
    default:
      return std::nullopt;
  }
}

RealtimeGrant ThroughRtkit(pid_t thread, int priority, const std::string& whyNotDirectly) {
  BusError error;
  const Bus bus(dbus_bus_get_private(DBUS_BUS_SYSTEM, error.Get()));
  if (!bus) {
    return {false, whyNotDirectly + ", and no system bus for rtkit (" + error.Text() + ")"};
  }
  dbus_connection_set_exit_on_disconnect(bus.get(), FALSE);
  // A priority of 30 with a maximum of 20 becomes 20. If the property is missing or not positive,
  // the priority stays as it is.
  if (const auto most = RtkitProperty(bus.get(), "MaxRealtimePriority"); most && *most > 0) {
    priority = std::min<int>(priority, static_cast<int>(*most));
  }
  // rtkit serves only processes that cap the CPU time a real-time thread may take without
  // sleeping, so that a runaway one is stopped by the kernel.
  const auto allowed = RtkitProperty(bus.get(), "RTTimeUSecMax");
  const rlim_t most =
      allowed && *allowed > 0 ? static_cast<rlim_t>(*allowed) : kRtkitRealtimeMicros;
  rlimit limit{};
  // The limit must be in place before the request below. An unlimited process gets `most`, while a
  // hard limit of 100000 µs under a `most` of 200000 is left alone. It applies to the whole
  // process, and is not put back if rtkit refuses.
  if (::getrlimit(RLIMIT_RTTIME, &limit) == 0 &&
      (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > most)) {
    limit.rlim_cur = most;
    limit.rlim_max = most;
    ::setrlimit(RLIMIT_RTTIME, &limit);
  }
  const Message call(
      dbus_message_new_method_call(kRtkitName, kRtkitPath, kRtkitName, "MakeThreadRealtime"));
  if (!call) {
    return {false, whyNotDirectly + ", and rtkit could not be asked"};
  }
  // libdbus reads the arguments through their addresses, so each variable must have exactly the
  // width of the type named beside it.
  auto threadId = static_cast<dbus_uint64_t>(thread);
  auto wanted = static_cast<dbus_uint32_t>(priority);
  dbus_message_append_args(call.get(), DBUS_TYPE_UINT64, &threadId, DBUS_TYPE_UINT32, &wanted,
                           DBUS_TYPE_INVALID);
  const Message reply(
      dbus_connection_send_with_reply_and_block(bus.get(), call.get(), kBusTimeoutMs, error.Get()));
  if (!reply) {
    return {false, whyNotDirectly + ", and rtkit refused (" + error.Text() + ")"};
  }
  return {true, Fifo(priority) + " through rtkit"};
}

}  // namespace

RealtimeGrant MakeThreadRealtime(pid_t thread, int priority) {
  // On Linux the range is 1 to 99: 0 becomes 1 and 150 becomes 99.
  priority = std::clamp(priority, 1, ::sched_get_priority_max(SCHED_FIFO));
  if (SetFifo(thread, priority)) {
    return {true, Fifo(priority)};
  }
  const std::string whyNot = std::string("SCHED_FIFO not permitted (") + std::strerror(errno) + ")";
  // An rtprio limit below the priority asked for still allows that much.
  rlimit limit{};
  // Asked for 20 with a limit of 10, this tries 10. A limit of zero permits nothing, and one at or
  // above the priority would only repeat the call that has just failed.
  if (::getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0 &&
      limit.rlim_cur < static_cast<rlim_t>(priority) &&
      SetFifo(thread, static_cast<int>(limit.rlim_cur))) {
    return {true, Fifo(static_cast<int>(limit.rlim_cur))};
  }
  return ThroughRtkit(thread, priority, whyNot);
}

}  // namespace velmora
