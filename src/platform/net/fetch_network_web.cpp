// The network in a browser: each request is the page's own fetch(), started by a little
// glue below and left to the browser's event loop; its answer waits there, as bytes,
// until Poll takes it between two passes. Nothing waits: Send starts the fetch and
// returns, Poll only looks at what has come. The answer's body is data and nothing
// else (never run, never put in the page). The browser checks every certificate; no
// redirect is followed (a redirect is an error here, since a page cannot read one);
// the glue aborts a request at its timeout and an answer that grows past its limit.

#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/network.h"

// clang-format off
EM_JS(void, porukaton_net_start, (int network, int id, const char* method, const char* url,
                                  const char* headers, const char* body, int bodySize, int timeoutMs,
                                  double limit), {
  const nets = Module.porukatonNets || (Module.porukatonNets = {});
  const net = nets[network] || (nets[network] = { done: [], running: new Map() });
  const request = { method: UTF8ToString(method), url: UTF8ToString(url) };
  const lines = UTF8ToString(headers).split("\n");
  const sent = new Headers();
  for (let i = 0; i + 1 < lines.length; i += 2) {
    // Names and values alternate. "a\n1\n" splits into "a", "1" and an empty last piece, which the
    // loop's i + 1 test leaves out.
    sent.append(lines[i], lines[i + 1]);
  }
  const data = bodySize > 0 ? HEAPU8.slice(body, body + bodySize) : null;
  const controller = new AbortController();
  const why = { timedOut: false, tooLarge: false };
  const timer = setTimeout(function () { why.timedOut = true; controller.abort(); }, timeoutMs);
  net.running.set(id, controller);
  const finish = function (answer) {
    clearTimeout(timer);
    // porukaton_net_end empties `running` before it aborts, so a fetch that ends later finds no
    // entry and its answer is dropped. The timer is cleared either way.
    if (!net.running.delete(id)) {
      return;  // the network has ended
    }
    answer.id = id;
    net.done.push(answer);
  };
  const encoder = new TextEncoder();
  const failure = function (text) {
    // Has the same shape as a real answer, with empty arrays, so taking and copying need no
    // special case. The text is encoded here so that its length counts bytes, not characters.
    return { status: 0, headers: new Uint8Array(0), body: new Uint8Array(0), error: encoder.encode(text) };
  };
  const tooLarge = "the answer is larger than " + limit + " bytes";
  (async function () {
    try {
      const response = await fetch(request.url, {
        method: request.method, headers: sent, body: data, redirect: "manual", credentials: "omit",
        cache: "no-store", referrerPolicy: "no-referrer", signal: controller.signal });
      // With redirect "manual" the browser gives a redirect as this opaque type, with its real
      // status and headers hidden.
      if (response.type === "opaqueredirect") {
        controller.abort();
        finish(failure("the server answered with a redirect, which is not followed"));
        return;
      }
      let headerText = "";
      // Written as name, line break, value, line break, the layout Poll takes apart. The browser
      // gives the names in lower case.
      response.headers.forEach(function (value, name) { headerText += name + "\n" + value + "\n"; });
      // A missing header reads as null, which becomes 0, and text that is no number becomes NaN;
      // neither is above the limit, so such answers go on to the count below. This test just
      // spares a download already known to be too long.
      const length = Number(response.headers.get("content-length"));
      if (length > limit) {
        controller.abort();
        finish(failure(tooLarge));
        return;
      }
      const chunks = [];
      let size = 0;
      if (response.body) {
        const reader = response.body.getReader();
        for (;;) {
          const part = await reader.read();
          if (part.done) {
            break;
          }
          // Counts the bytes that really come. With a limit of 1000, pieces of 600 and 500 make
          // 1100 and fail before the second is kept; exactly 1000 passes.
          size += part.value.length;
          if (size > limit) {
            why.tooLarge = true;
            controller.abort();
            finish(failure(tooLarge));
            return;
          }
          chunks.push(part.value);
        }
      }
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      finish({ status: response.status, headers: encoder.encode(headerText), body: bytes,
               error: new Uint8Array(0) });
    } catch (e) {
      // An abort reaches this point as an exception like any other, so `why`, set before the
      // abort, tells the cases apart. A timeoutMs of 20000 reads "20 s".
      finish(failure(why.timedOut ? "the request timed out after " + timeoutMs / 1000 + " s"
                     : why.tooLarge ? tooLarge
                     : "could not connect to the server, or the browser refused the answer (" +
                       String(e && e.message) + ")"));
    }
  })();
});

// The oldest answer's id and sizes (0: none has come); it is kept for porukaton_net_copy.
EM_JS(int, porukaton_net_take, (int network, int* status, int* headerBytes, int* bodyBytes, int* errorBytes), {
  const net = Module.porukatonNets && Module.porukatonNets[network];
  if (!net || net.done.length === 0) {
    // 0 can mean "none" because request ids start at 1.
    return 0;
  }
  const answer = net.done[0];
  HEAP32[status >> 2] = answer.status;
  HEAP32[headerBytes >> 2] = answer.headers.length;
  HEAP32[bodyBytes >> 2] = answer.body.length;
  HEAP32[errorBytes >> 2] = answer.error.length;
  return answer.id;
});

// Copies the oldest answer's bytes into the given buffers and lets it go.
EM_JS(void, porukaton_net_copy, (int network, char* headers, char* body, char* error), {
  const net = Module.porukatonNets[network];
  const answer = net.done.shift();
  HEAPU8.set(answer.headers, headers);
  HEAPU8.set(answer.body, body);
  HEAPU8.set(answer.error, error);
});

// Aborts what is under way and forgets every answer.
EM_JS(void, porukaton_net_end, (int network), {
  const net = Module.porukatonNets && Module.porukatonNets[network];
  if (!net) {
    // A network that never started a fetch has no entry, as porukaton_net_start makes it.
    return;
  }
  const running = Array.from(net.running.values());
  net.running.clear();
  for (const controller of running) {
    controller.abort();
  }
  delete Module.porukatonNets[network];
});
// clang-format on

namespace {

// Numbers the networks from 1, so that each has its own entry in the page's table and one cannot
// take another's answers.
int lastNetwork = 0;

bool HoldsLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Send either puts a refusal into `refused_` or hands the request to the browser; Poll looks in
// both places. Answers come as they finish, not in the order sent, so the caller matches them by
// id.
class FetchNetwork final : public Network {
public:
    FetchNetwork() : network_(++lastNetwork) {}
    ~FetchNetwork() override { porukaton_net_end(network_); }
    FetchNetwork(const FetchNetwork&) = delete;
    FetchNetwork& operator=(const FetchNetwork&) = delete;

    long long Send(NetRequest request) override {
        const long long id = ++lastId_;
        pending_ += 1;
        const std::string& url = request.url;
        std::string refusal;
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
            refusal = "not an http:// or https:// address";
        }
        std::string headers;
        for (const auto& [name, value] : request.headers) {
            // The glue splits the list at line breaks, so one inside a name or value would shift
            // every pair after it.
            if (HoldsLineBreak(name) || HoldsLineBreak(value)) {
                refusal = "a header holds a line break";
            }
            headers += name + "\n" + value + "\n";
        }
        if (!refusal.empty()) {
            NetAnswer answer;
            answer.id = id;
            answer.error = refusal;
            // Not reported by Send itself: the caller gets the refusal from Poll, like any other
            // answer, and it counts as pending until then.
            refused_.push_back(std::move(answer));
            return id;
        }
        const int timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 20;
        // The glue copies the strings and the body before it returns, so `request` may end with
        // this call while the fetch goes on. A timeout of 5 seconds is passed as 5000 ms.
        porukaton_net_start(network_, static_cast<int>(id), request.method.c_str(), url.c_str(),
                            headers.c_str(), request.body.data(), static_cast<int>(request.body.size()),
                            timeout * 1000, static_cast<double>(request.answerLimit));
        return id;
    }

    bool Poll(NetAnswer& answer) override {
        // Refusals are handed out before anything the browser has brought.
        if (!refused_.empty()) {
            answer = std::move(refused_.front());
            refused_.erase(refused_.begin());
            pending_ -= 1;
            return true;
        }
        int status = 0;
        int headerBytes = 0;
        int bodyBytes = 0;
        int errorBytes = 0;
        // Answers are fetched in two steps: this call gives the sizes, the buffers are made to
        // fit, then porukaton_net_copy fills them and removes the answer. Both calls look at the
        // oldest answer, and no browser event can run between them, so it is the same one.
        const int id = porukaton_net_take(network_, &status, &headerBytes, &bodyBytes, &errorBytes);
        if (id == 0) {
            return false;
        }
        std::string headers(static_cast<size_t>(headerBytes), '\0');
        answer = NetAnswer{};
        answer.id = id;
        answer.status = status;
        answer.body.assign(static_cast<size_t>(bodyBytes), '\0');
        answer.error.assign(static_cast<size_t>(errorBytes), '\0');
        porukaton_net_copy(network_, headers.data(), answer.body.data(), answer.error.data());
        size_t at = 0;
        // At most 100 headers are kept; the rest are ignored.
        while (at < headers.size() && answer.headers.size() < 100) {
            const size_t nameEnd = headers.find('\n', at);
            // The test for npos matters: npos + 1 wraps to 0, and the search would begin again at
            // the start of the text.
            const size_t valueEnd = nameEnd == std::string::npos ? nameEnd : headers.find('\n', nameEnd + 1);
            if (valueEnd == std::string::npos) {
                break;
            }
            // For "a\n1\n" the name ends at 1 and the value at 3, giving "a" and "1"; the next
            // pair would start at 4, the end of the text, so the loop stops.
            answer.headers.emplace_back(headers.substr(at, nameEnd - at),
                                        headers.substr(nameEnd + 1, valueEnd - nameEnd - 1));
            at = valueEnd + 1;
        }
        pending_ -= 1;
        return true;
    }

    int Pending() const override { return pending_; }

private:
    int network_;
    long long lastId_ = 0;
    // Raised by every Send and lowered when Poll hands out the answer, so refused requests count
    // too.
    int pending_ = 0;
    std::vector<NetAnswer> refused_;
};

}  // namespace

std::unique_ptr<Network> MakeNetwork() {
    return std::make_unique<FetchNetwork>();
}
