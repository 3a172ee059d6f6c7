#pragma once

// The network as the machine's service: HTTP requests and their answers as plain data.
// A request is handed over and answered later; nothing here waits on the network, so a
// frame never stalls on it. The program hands requests over with Send and reads the
// answers with Poll between passes.
//
// The service checks every TLS certificate and host name (no setting turns that off),
// follows no redirects, gives up on a request after its timeout and refuses an answer
// larger than its limit. platform/net/ holds the implementations: libcurl on Linux,
// WinHTTP on Windows, the browser's fetch on the web (where a redirect is an error, since a
// page cannot read one, and only what the server's CORS exposes is among the headers).

#include <memory>
#include <string>
#include <utility>
#include <vector>

using NetHeader = std::pair<std::string, std::string>;

struct NetRequest {
    std::string method = "GET";  // GET or POST
    std::string url;             // http:// or https:// only
    std::vector<NetHeader> headers;
    std::string body;
    int timeoutSeconds = 20;            // the whole exchange, connecting included
    long long answerLimit = 1ll << 20;  // bytes of body; a larger answer is an error
};

struct NetAnswer {
    long long id = 0;                // Send's number for its request
    int status = 0;                  // the HTTP status; 0 when no answer came (see error)
    std::vector<NetHeader> headers;  // names in lower case
    std::string body;
    std::string error;  // why no answer came ("" with a status)
};

constexpr const char* kNoNetwork = "no network on this build";

class Network {
public:
    virtual ~Network() = default;
    // Hands a request over and returns its number (1, 2, ...); never waits.
    virtual long long Send(NetRequest request) = 0;
    // Takes one answer that has come, oldest first; false when none has. Never waits.
    virtual bool Poll(NetAnswer& answer) = 0;
    // How many requests are handed over and not yet taken back by Poll.
    virtual int Pending() const = 0;
};

// This build's network (platform/net/). Ending it drops what is under way.
std::unique_ptr<Network> MakeNetwork();
// A network that answers every request at once with kNoNetwork (the board off the air).
std::unique_ptr<Network> MakeNoNetwork();

// The value of a header of `answer` (`name` in lower case), "" when it has none.
inline std::string AnswerHeader(const NetAnswer& answer, const std::string& name) {
    for (const auto& [key, value] : answer.headers) {
        if (key == name) {
            return value;
        }
    }
    return "";
}
