// The routes of the API: each reads its request strictly, answers JSON, and names what was wrong.
#include "server/api.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "server/achievements.h"
#include "server/board_page.h"
#include "server/crypto.h"
#include "server/display_name.h"
#include "server/strict_json.h"

namespace zintaro::server {

using nlohmann::json;

namespace {

// Serialises the body and leaves contentType at Response's default, so a route that sends anything
// but JSON builds its own Response and sets the type there.
Response answer(int status, const json& body) {
    Response r;
    r.status = status;
    r.body = body.dump();
    return r;
}

// Gives errors one shape, {"error": message}, which the board page's script reads to show its
// note.
Response refuse(int status, const std::string& message) { return answer(status, {{"error", message}}); }

// Decodes one query key or value: "a+b%21" becomes "a b!". A percent sign that does not begin a
// readable escape is kept as it stands, so "100%" comes out unchanged instead of failing the
// request. It must run after the query is cut at "&" and "=", or an escaped %26 would split a
// value in two.
std::string decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            int v = 0;
            // Both characters must be consumed: for "%4x" from_chars stops after the 4, p falls
            // short of the end, and the percent sign is copied literally.
            const auto [p, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
            if (ec == std::errc() && p == s.data() + i + 3) {
                out += static_cast<char>(v);
                // Skips the two digits; the loop's own ++i passes the percent sign.
                i += 2;
            } else {
                out += s[i];
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

// Keeps empty pieces: "a//b" gives "a", "", "b", and an empty text gives one empty piece. Callers
// rely on this in different ways: handle drops the empties, while serveSite refuses a path that
// has one.
std::vector<std::string> split(std::string_view s, char by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The bound is <= so that a text ending in the separator still yields its last, empty piece:
    // for "a/" start reaches 2, the size, and one more round adds "".
    while (start <= s.size()) {
        const std::size_t end = s.find(by, start);
        out.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Accepts a text only if all of it is a decimal number that fits 64 bits. "12x", "+5", an empty
// text and an overflowing number give nullopt; "-3" is accepted, so callers check the range
// themselves.
std::optional<std::int64_t> integer(const std::string& s) {
    std::int64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// The names are matched exactly, in lower case; anything else gives nullopt, which the board route
// turns into a 404.
std::optional<Board> boardFrom(const std::string& name) {
    if (name == "all") return Board::AllTime;
    if (name == "today") return Board::Today;
    if (name == "week") return Board::Week;
    if (name == "daily") return Board::Daily;
    return std::nullopt;
}

// The one form in which a board entry leaves the service, shared by the boards, the daily
// challenge and "me". An entry without a name is shown by its install's number, such as "Player
// 42".
json entryJson(const BoardEntry& e) {
    return {{"rank", e.rank},
            {"name", e.name.empty() ? "Player " + std::to_string(e.installId) : e.name},
            {"metres", e.metres},
            {"run", e.runId},
            {"run_url", "/v1/runs/" + std::to_string(e.runId) + "/file"},
            {"at", timeText(e.at)}};
}

// "2027-01-03": four digits, two, two, with a hyphen between.
bool isDay(const std::string& s) {
    // The length is tested first, so that reading s[4] and s[7] stays in bounds. Only the form is
    // checked, not whether the month and day exist in the calendar.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i != 4 && i != 7 && (s[i] < '0' || s[i] > '9')) return false;
    }
    return true;
}

// The game's page leaves this mark empty; served by this service it says that its origin is the server.
constexpr const char* kServerMark = R"(<meta name="zintaro-server" content="">)";
constexpr const char* kServerMarkServed = R"(<meta name="zintaro-server" content="same-origin">)";

// The extension is compared with its case, so ".PNG" falls through to the general binary type.
// Browsers need application/wasm to compile a module while it is still streaming in.
const char* contentTypeOf(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js" || ext == ".mjs") return "text/javascript";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".css") return "text/css";
    if (ext == ".json" || ext == ".webmanifest") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".ico") return "image/x-icon";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace

// The state of one request, filled by handle and passed by reference to route, which sets the
// install and the route label as it learns them. It holds the request by reference, so it must not
// outlive handle's argument.
struct Api::Call {
    const Request& request;
    std::string path;
    std::map<std::string, std::string> query;
    std::vector<std::string> parts;  // the path's segments after the leading "/"
    double now = 0.0;
    std::optional<Install> install;
    std::string route;

    // 400 naming a query parameter that is not one of these.
    std::optional<Response> onlyParameters(std::initializer_list<const char*> allowed) const {
        // Parameters are refused in the map's key order, so with several unknown ones the message
        // names the first by sorting, not by its place in the URL.
        for (const auto& [key, value] : query) {
            bool known = false;
            for (const char* a : allowed) known = known || key == a;
            if (!known) return refuse(400, "unknown query parameter " + json(key).dump());
        }
        return std::nullopt;
    }
};

// The limiters must read settings_, not the parameter, which has been moved from by then. This
// works because api.h declares settings_ before both limiters, and members are initialised in that
// order. At the default rate of 20 each limiter is given 20 and 40.
Api::Api(Store& store, Metrics& metrics, ApiSettings settings)
    : store_(store),
      metrics_(metrics),
      settings_(std::move(settings)),
      byAddress_(settings_.ratePerSecond, settings_.ratePerSecond * 2.0),
      byInstall_(settings_.ratePerSecond, settings_.ratePerSecond * 2.0) {}

// The query is cut off first, so "/v1/runs?x=1" still counts as a run upload. That POST may carry
// 4 MiB (4 << 20 = 4194304 bytes), any other request 16 KiB (16384).
std::size_t Api::bodyLimit(const std::string& method, const std::string& target) const {
    const std::string path = target.substr(0, target.find('?'));
    return method == "POST" && path == "/v1/runs" ? kRunBodyLimit : kJsonBodyLimit;
}

// Parses the target, answers preflights itself, sends the rest through route, then adds the CORS
// headers and records the metrics. Since refusals and caught failures come back here as well, they
// get the same headers and are counted too.
Response Api::handle(const Request& request) {
    // The clock is read once for the whole call, so the limits, days and timestamps agree even
    // when midnight passes meanwhile. The label "other" stays on answers that leave route before a
    // label is set, such as a 401 for an unknown token.
    Call call{request, {}, {}, {}, settings_.clock.now(), std::nullopt, "other"};
    const std::size_t q = request.target.find('?');
    call.path = request.target.substr(0, q);
    if (q != std::string::npos) {
        for (const auto& pair : split(std::string_view(request.target).substr(q + 1), '&')) {
            if (pair.empty()) continue;
            const std::size_t eq = pair.find('=');
            // Only the first "=" divides, so "a=b=c" gives the value "b=c". A key without "=" gets
            // an empty value, and of a repeated key the last one wins.
            call.query[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        }
    }
    for (const auto& part : split(call.path, '/')) {
        // Dropping the empty segments makes "/v1//me/" route like "/v1/me". The segments are not
        // percent-decoded, and /health, /metrics and /board are compared with the whole path
        // instead.
        if (!part.empty()) call.parts.push_back(part);
    }

    const std::string origin = request.header("origin");
    // A request without an Origin header gets no CORS headers but is still served; only a
    // preflight is refused for its origin. An empty configured origin matches nothing.
    const bool allowedOrigin = !origin.empty() && origin == settings_.origin;
    Response response;
    if (request.method == "OPTIONS") {
        // A preflight ends here, before the rate limits and the token check, since browsers send
        // it without the Authorization header.
        call.route = "preflight";
        response = allowedOrigin ? Response{204, "text/plain", {}, "", ""} : refuse(403, "this origin is not allowed");
        if (allowedOrigin) {
            response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
            response.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type, Run-Token");
            // The browser may reuse this permission for 600 s, ten minutes, before it asks again.
            response.headers.emplace_back("Access-Control-Max-Age", "600");
        }
    } else {
        try {
            // An exception is taken to be a failure of the database and becomes a 503 with a time
            // to retry. Bad input must therefore be refused by return value inside route; a throw
            // for it would tell the client to send the same request again.
            response = route(call);
        } catch (const std::exception&) {
            response = refuse(503, "the service cannot reach its database; try again shortly");
            response.headers.emplace_back("Retry-After", "5");
        }
    }
    if (allowedOrigin) {
        response.headers.emplace_back("Access-Control-Allow-Origin", origin);
        // A page of that origin reads how long to wait after a 429 or a 503, as the desktop's client does.
        response.headers.emplace_back("Access-Control-Expose-Headers", "Retry-After");
        response.headers.emplace_back("Vary", "Origin");
    }
    response.route = call.route;
    // The time taken is a second clock reading less the first: 100.25 - 100.00 counts as 0.25 s.
    metrics_.request(call.route, response.status, settings_.clock.now() - call.now);
    return response;
}

// Tries the routes from top to bottom, and the order carries rules: health and metrics first, then
// the pages and files, then the address limit, then the routes open to anyone, then the token
// check, then the rest. A route placed above the token check is public. Each branch sets its label
// before it can refuse, so that refusals are counted under it.
Response Api::route(Call& call) {
    const Request& req = call.request;
    const auto& p = call.parts;
    const std::string& m = req.method;

    if (call.path == "/health") {
        call.route = "/health";
        store_.queueDepth();  // throws (503) when the database cannot answer
        return answer(200, {{"status", "ok"}, {"game_version", settings_.gameVersion}});
    }
    if (call.path == "/metrics") {
        call.route = "/metrics";
        const double oldest = store_.oldestQueuedAt();
        Response r;
        r.contentType = "text/plain; version=0.0.4";
        // An oldest time of 0 stands for an empty queue and is reported as age 0; without the test
        // the age would be the whole clock value. With now at 1000 and the oldest at 940 the age
        // is 60 s.
        r.body = metrics_.text(store_.queueDepth(), oldest > 0.0 ? call.now - oldest : 0.0, call.now);
        return r;
    }
    // Placed after /health and /metrics, so a worker host still answers those two and nothing
    // else.
    if (settings_.healthOnly) {
        call.route = "other";
        return refuse(404, "this server verifies runs; the API is served by the others");
    }
    // The board page stands in for the home page only while no site folder is set; with one, "/"
    // goes on to serveSite and the board stays at /board.
    if (call.path == "/board" || (call.path == "/" && settings_.site.empty())) {
        call.route = "/board";
        if (m != "GET" && m != "HEAD") return refuse(405, "use GET");
        Response r;
        r.contentType = "text/html; charset=utf-8";
        r.body = boardPage();
        // The page keeps its script and style inline, hence 'unsafe-inline' for both, and
        // connect-src lets it fetch the boards from this server. Other sources are closed, so a
        // font or script from another host would not load.
        r.headers.emplace_back("Content-Security-Policy",
                               "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                               "connect-src 'self'; img-src 'self'");
        return r;
    }
    // The empty test must come first: "/" has no segments, and p[0] would read past the end.
    if (p.empty() || p[0] != "v1") {
        call.route = "site";
        if (m != "GET" && m != "HEAD") return refuse(405, "only GET here");
        return serveSite(call);
    }

    // Reached only by paths under /v1, and before a body is parsed or the store is asked, so a
    // refused request costs little. take gives the seconds to wait, and 0 lets the request
    // through.
    if (const int wait = byAddress_.take(req.address, call.now); wait > 0) {
        call.route = "limited";
        Response r = refuse(429, "too many requests from this address; try again in " + std::to_string(wait) + " s");
        r.headers.emplace_back("Retry-After", std::to_string(wait));
        return r;
    }

    // The routes that need no install.
    if (p.size() == 2 && p[1] == "installs") {
        call.route = "/v1/installs";
        if (m != "POST") return refuse(405, "use POST");
        // No fields are listed, so this body has nothing to carry.
        const StrictBody body = readStrict(req.body, {});
        if (!body.error.empty()) return refuse(400, body.error);
        const std::string token = randomToken();
        // The store is handed only the token's hash; the token itself appears in this one answer.
        // The client has to keep it, as the routes here offer no way to read it again.
        const std::int64_t id = store_.createInstall(sha256(token), call.now);
        return answer(201, {{"install", id}, {"token", token}});
    }
    if (p.size() == 2 && p[1] == "events") {
        call.route = "/v1/events";
        if (m != "POST") return refuse(405, "use POST");
        const StrictBody body =
            readStrict(req.body, {{"name", JsonType::String, true}, {"properties", JsonType::Object, false}});
        if (!body.error.empty()) return refuse(400, body.error);
        const std::string name = body.value["name"];
        // Lengths here count bytes; with this alphabet a byte is a character. An uppercase letter,
        // a hyphen or a space is enough to refuse the name.
        const bool nameOk = !name.empty() && name.size() <= 40 &&
                            name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
        if (!nameOk) return refuse(400, "field \"name\" must be 1 to 40 of a-z, 0-9 and _");
        const json props = body.value.value("properties", json::object());
        if (props.size() > 8) return refuse(400, "field \"properties\" holds at most 8 properties");
        for (const auto& [key, v] : props.items()) {
            const bool keyOk = !key.empty() && key.size() <= 32 &&
                               key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
            if (!keyOk)
                return refuse(400, "property " + json(key).dump() + " must be named with 1 to 32 of a-z, 0-9, _");
            // Fractions, null, arrays and nested objects are refused. A text is limited to 64
            // bytes, so one with accented letters may hold fewer than 64 characters.
            const bool valueOk =
                (v.is_string() && v.get<std::string>().size() <= 64) || v.is_number_integer() || v.is_boolean();
            // The key goes into the message without escaping because the check above has limited
            // its characters.
            if (!valueOk) return refuse(400, "property \"" + key + "\" must be a short text, an integer or true/false");
        }
        // Kept as a count for the day only: no address, install or time of day goes with it.
        store_.countEvent(dayOf(call.now), name, props.dump());
        return answer(202, {{"counted", true}});
    }
    if (p.size() == 2 && p[1] == "daily") {
        call.route = "/v1/daily";
        if (m != "GET") return refuse(405, "use GET");
        if (auto bad = call.onlyParameters({"date"})) return *bad;
        const std::string today = dayOf(call.now);
        const std::string day = call.query.count("date") ? call.query["date"] : today;
        if (!isDay(day)) return refuse(400, "date must be written YYYY-MM-DD");
        // Comparing as text orders days correctly because both have the form YYYY-MM-DD:
        // "2027-01-10" > "2027-01-09". isDay must have passed first.
        if (day > today) return refuse(400, "the challenge of " + day + " has not begun");
        std::uint32_t candidate = 0;
        const std::string bytes = randomBytes(4);
        // Joins four random bytes into 32 bits, the first one highest: 12 34 56 78 in hex gives
        // 0x12345678. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended
        // over the higher bits.
        for (const char c : bytes) candidate = (candidate << 8) | static_cast<unsigned char>(c);
        // The candidate is only an offer: what the store returns is the day's seed. /v1/runs/start
        // gets its daily seed through the same call, so both must go on using it.
        const std::uint32_t daySeed = store_.dailySeed(day, candidate);
        const auto top = store_.board(Board::Daily, day, 0, 10);
        json entries = json::array();
        for (const auto& e : top) entries.push_back(entryJson(e));
        json best = nullptr;
        // Stays null on a day whose board is empty; otherwise it repeats the first entry, so a
        // client can fetch the leading run without searching the list.
        if (!top.empty()) best = {{"run", top[0].runId}, {"run_url", entryJson(top[0])["run_url"]}};
        return answer(200, {{"date", day}, {"seed", daySeed}, {"board", entries}, {"best", best}});
    }
    // Stands before the token check, so the board page's "Watch" and "Race" links work for
    // visitors without an install.
    if (p.size() == 4 && p[1] == "runs" && p[3] == "file") {
        call.route = "/v1/runs/{id}/file";
        if (m != "GET") return refuse(405, "use GET");
        const auto id = integer(p[2]);
        // An id that is not a number and one the store returns no body for give the same 404.
        const auto body = id ? store_.verifiedRunBody(*id) : std::nullopt;
        if (!body) return refuse(404, "no verified run has this id");
        Response r;
        r.contentType = "application/octet-stream";
        r.body = *body;
        // Caches, shared ones too, may keep the file for 86400 s, one day.
        r.headers.emplace_back("Cache-Control", "public, max-age=86400");
        return r;
    }

    // Everything else needs the install's token.
    const std::string auth = req.header("authorization");
    // Boards are the one route below that may be read without a token. A token sent with the
    // request is still checked, so a bad one gives a 401 here too.
    const bool boardRead = p.size() == 3 && p[1] == "boards";
    // rfind with position 0 tests for the prefix only, and the 7 below is the length of "Bearer "
    // with its space. The scheme is matched with its case.
    if (auth.rfind("Bearer ", 0) == 0) {
        const std::string token = auth.substr(7);
        // Hashed the same way as in /v1/installs, since the store looks an install up by that
        // hash.
        const std::string hash = sha256(token);
        call.install = store_.installByTokenHash(hash);
        if (!call.install) return refuse(401, "unknown install token");
        if (call.install->banned) return refuse(403, "this install is banned");
        // Counts apart from the address limit: a request with a token must pass both, and one
        // install using several addresses still shares this one allowance. The key looks like
        // "install:42".
        if (const int wait = byInstall_.take("install:" + std::to_string(call.install->id), call.now); wait > 0) {
            call.route = "limited";
            Response r =
                refuse(429, "too many requests from this install; try again in " + std::to_string(wait) + " s");
            r.headers.emplace_back("Retry-After", std::to_string(wait));
            return r;
        }
    } else if (!auth.empty()) {
        return refuse(401, "the Authorization header must be \"Bearer TOKEN\"");
    } else if (!boardRead) {
        call.route = p.size() >= 2 ? "/v1/" + p[1] : "/v1";
        return refuse(401, "this needs an install token (POST /v1/installs gives one)");
    }
    // The 0 stands for an anonymous board reader. Past the board route an install is certain,
    // which is why the routes below use call.install without testing it.
    const std::int64_t me = call.install ? call.install->id : 0;

    if (boardRead) {
        call.route = "/v1/boards/{board}";
        if (m != "GET") return refuse(405, "use GET");
        const auto board = boardFrom(p[2]);
        if (!board) return refuse(404, "no board " + json(p[2]).dump() + " (all, today, week, daily)");
        if (auto bad = call.onlyParameters({"view", "offset", "limit", "date"})) return *bad;
        const std::string view = call.query.count("view") ? call.query["view"] : "top";
        if (view != "top" && view != "around" && view != "mine") return refuse(400, "view must be top, around or mine");
        std::int64_t offset = 0;
        int limit = 20;
        if (call.query.count("offset")) {
            const auto v = integer(call.query["offset"]);
            if (!v || *v < 0) return refuse(400, "offset must be a whole number from 0");
            offset = *v;
        }
        if (call.query.count("limit")) {
            const auto v = integer(call.query["limit"]);
            // Checked while still 64 bits wide, so the cast to int below cannot cut a large number
            // down to one that looks valid.
            if (!v || *v < 1 || *v > 100) return refuse(400, "limit must be a whole number from 1 to 100");
            limit = static_cast<int>(*v);
        }
        // Only "top" makes sense for an anonymous reader; "around" and "mine" are built from the
        // install's own entry.
        if (view != "top" && !call.install) return refuse(401, "this view needs an install token");
        // The all-time board has the empty period; the week board takes the current week, and the
        // two day boards the current day.
        std::string period = *board == Board::AllTime ? "" : *board == Board::Week ? weekOf(call.now) : dayOf(call.now);
        if (call.query.count("date")) {
            // A day's board (today's or a daily challenge's) may be read for another day.
            if (*board != Board::Today && *board != Board::Daily)
                return refuse(400, "date is for the today and daily boards");
            if (!isDay(call.query["date"])) return refuse(400, "date must be written YYYY-MM-DD");
            period = call.query["date"];
        }
        json out = {{"board", boardName(*board)}, {"period", period}, {"size", store_.boardSize(*board, period)}};
        // Looked up for each view, so "me" is present even when the own entry lies outside the
        // listed range; it is null when there is none.
        const auto mine = call.install ? store_.bestOf(*board, period, me) : std::nullopt;
        out["me"] = mine ? entryJson(*mine) : json(nullptr);
        if (view == "mine") {
            out["entries"] = mine ? json::array({entryJson(*mine)}) : json::array();
            return answer(200, out);
        }
        if (view == "around") {
            // The entries about the install's own, it in the middle (from the top when it has none).
            offset = mine ? std::max<std::int64_t>(0, mine->rank - 1 - limit / 2) : 0;
        }
        out["offset"] = offset;
        out["entries"] = json::array();
        for (const auto& e : store_.board(*board, period, offset, limit)) out["entries"].push_back(entryJson(e));
        return answer(200, out);
    }

    if (p.size() == 2 && p[1] == "me") {
        call.route = "/v1/me";
        if (m == "GET") {
            return answer(
                200,
                {{"install", me}, {"name", call.install->name}, {"created_at", timeText(call.install->createdAt)}});
        }
        if (m == "DELETE") {
            store_.deleteInstall(me);
            return answer(200, {{"deleted", true}});
        }
        return refuse(405, "use GET or DELETE");
    }
    if (p.size() == 3 && p[1] == "me" && p[2] == "export") {
        call.route = "/v1/me/export";
        if (m != "GET") return refuse(405, "use GET");
        Response r = answer(200, store_.exportInstall(me));
        // Makes a browser save the answer as a file instead of showing it.
        r.headers.emplace_back("Content-Disposition", "attachment; filename=\"zintaro-online-data.json\"");
        return r;
    }
    if (p.size() == 3 && p[1] == "me" && p[2] == "name") {
        call.route = "/v1/me/name";
        if (m != "PUT") return refuse(405, "use PUT");
        const StrictBody body = readStrict(req.body, {{"name", JsonType::String, true}});
        if (!body.error.empty()) return refuse(400, body.error);
        const std::string name = body.value["name"];
        // The check yields an error with a reason code for the client, or a key that goes to the
        // store beside the name as typed. A false from setName is answered as a name already
        // taken.
        const NameCheck check = checkDisplayName(name);
        if (!check.error.empty()) return answer(400, {{"error", check.error}, {"reason", check.reason}});
        if (!store_.setName(me, name, check.key))
            return answer(409, {{"error", "this name is taken"}, {"reason", "taken"}});
        return answer(200, {{"name", name}});
    }
    if (p.size() == 3 && p[1] == "me" && p[2] == "runs") {
        call.route = "/v1/me/runs";
        if (m != "GET") return refuse(405, "use GET");
        json runs = json::array();
        for (const auto& r : store_.runsOf(me, 50)) {
            runs.push_back({{"id", r.id},
                            {"status", statusName(r.status)},
                            {"verdict", r.verdict},
                            {"reason", r.reason},
                            {"metres", r.metres}});
        }
        return answer(200, {{"runs", runs}});
    }
    if (p.size() == 3 && p[1] == "me" && p[2] == "achievements") {
        call.route = "/v1/me/achievements";
        if (m == "POST") {
            const StrictBody body =
                readStrict(req.body, {{"slot", JsonType::Integer, true}, {"percent", JsonType::Number, true}});
            if (!body.error.empty()) return refuse(400, body.error);
            const auto slot = body.value["slot"].get<std::int64_t>();
            const double percent = body.value["percent"].get<double>();
            if (slot < 1 || slot > achievements::kSlots) return refuse(400, "field \"slot\" must be from 1 to 22");
            // Written as a negated range so that NaN, which fails both comparisons, is refused as
            // well.
            if (!(percent >= 0.0 && percent <= 100.0)) return refuse(400, "field \"percent\" must be from 0 to 100");
            // Looking the slot up is allowed only after the range check above. Slots measured in
            // another way are not open to the client's own report.
            if (achievements::slot(static_cast<int>(slot)).measure != achievements::Measure::Characters) {
                return refuse(400, "slots 1 to 18 follow the install's verified runs; only 19 to 22 are reported");
            }
            // Goes on to the listing below rather than returning, so a POST answers with the full
            // list just as a GET does.
            store_.raiseAchievement(me, static_cast<int>(slot), percent, call.now);
        } else if (m != "GET") {
            return refuse(405, "use GET or POST");
        }
        // Starts each slot at 0, so slots the store has no row for still appear in the list.
        std::vector<double> progress(achievements::kSlots, 0.0);
        for (const auto& a : store_.achievements(me)) {
            // Slots count from 1 and the vector from 0; a stored slot outside the range is skipped
            // rather than written out of bounds.
            if (a.slot >= 1 && a.slot <= achievements::kSlots)
                progress[static_cast<std::size_t>(a.slot - 1)] = a.percent;
        }
        json list = json::array();
        for (int slot = 1; slot <= achievements::kSlots; ++slot) {
            list.push_back({{"slot", slot},
                            {"measure", achievements::measureName(achievements::slot(slot).measure)},
                            {"threshold", achievements::slot(slot).threshold},
                            {"percent", progress[static_cast<std::size_t>(slot - 1)]}});
        }
        return answer(200, {{"achievements", list}});
    }
    // Must stand before the /v1/runs/{id} route, which has the same number of segments and would
    // take "start" for an id.
    if (p.size() == 3 && p[1] == "runs" && p[2] == "start") {
        call.route = "/v1/runs/start";
        if (m != "POST") return refuse(405, "use POST");
        const StrictBody body = readStrict(req.body, {{"daily", JsonType::Boolean, false}});
        if (!body.error.empty()) return refuse(400, body.error);
        RunTicket t;
        t.token = randomToken();
        t.installId = me;
        t.issuedAt = call.now;
        const std::string bytes = randomBytes(4);
        for (const char c : bytes) t.seed = (t.seed << 8) | static_cast<unsigned char>(c);
        if (body.value.value("daily", false)) {
            t.daily = dayOf(call.now);
            // A daily run gives up its random seed for the one the store returns for the day, so
            // its players share a course seed with /v1/daily.
            t.seed = store_.dailySeed(t.daily, t.seed);
        }
        // Stored before the answer goes out, so the client never holds a token from a failed
        // write; /v1/runs later hands this token back to the store with the run.
        store_.addTicket(t);
        return answer(201, {{"run_token", t.token},
                            {"seed", t.seed},
                            {"game_version", settings_.gameVersion},
                            {"daily", t.daily.empty() ? json(nullptr) : json(t.daily)}});
    }
    if (p.size() == 2 && p[1] == "runs") {
        call.route = "/v1/runs";
        if (m != "POST") return refuse(405, "use POST");
        const std::string ticket = req.header("run-token");
        if (ticket.empty()) return refuse(400, "the Run-Token header must hold the token of POST /v1/runs/start");
        if (req.body.empty()) return refuse(400, "the body must be the recorded run file");
        const std::string hash = sha256(req.body);
        // Hash, body and ticket go to the store in one call, and its outcome alone decides the
        // answer. The route only queues the run: the verdict is read later from status_url.
        const SubmitOutcome out = store_.submitRun(me, hash, req.body, ticket, call.now);
        switch (out.kind) {
            case SubmitOutcome::TicketUnknown: return refuse(400, "unknown run token");
            case SubmitOutcome::TicketUsed:
                return refuse(409, "this run token was used for run " + std::to_string(out.runId));
            case SubmitOutcome::TooManyWaiting: {
                Response r = refuse(429, std::to_string(kMostWaitingRuns) +
                                             " runs of this install wait for verification; send this one later");
                r.headers.emplace_back("Retry-After", "10");
                return r;
            }
            case SubmitOutcome::Accepted:
            // A run already held is answered like a new one, with its id and a 202, so a client
            // that lost the first answer can send the run again.
            case SubmitOutcome::AlreadyHeld: break;
        }
        Response r = answer(
            202, {{"id", out.runId}, {"sha256", toHex(hash)}, {"status_url", "/v1/runs/" + std::to_string(out.runId)}});
        r.headers.emplace_back("Location", "/v1/runs/" + std::to_string(out.runId));
        return r;
    }
    if (p.size() == 3 && p[1] == "runs") {
        call.route = "/v1/runs/{id}";
        if (m != "GET") return refuse(405, "use GET");
        const auto id = integer(p[2]);
        const auto run = id ? store_.run(*id) : std::nullopt;
        // A run of another install gets the same 404 as a missing one, so the answer does not
        // reveal that the id exists.
        if (!run || run->installId != me) return refuse(404, "this install sent no run with this id");
        json out = {{"id", run->id},
                    {"status", statusName(run->status)},
                    {"received_at", timeText(run->receivedAt)},
                    {"sha256", run->bodyHash}};
        if (run->status == RunStatus::Verified) {
            out["metres"] = run->metres;
            json ranks = json::object();
            // The periods come from when the run was received, not from now: a run sent at 23:59
            // and asked about after midnight is still ranked on the day it arrived.
            const std::pair<Board, std::string> boards[] = {
                {Board::AllTime, ""}, {Board::Today, dayOf(run->receivedAt)}, {Board::Week, weekOf(run->receivedAt)}};
            for (const auto& [board, period] : boards) {
                if (const auto best = store_.bestOf(board, period, me)) {
                    // The rank belongs to the install's best run on that board, which may be
                    // another one; this_run tells whether it is the run asked about. A board
                    // without an entry is left out of "ranks".
                    ranks[boardName(board)] = {
                        {"rank", best->rank}, {"metres", best->metres}, {"this_run", best->runId == run->id}};
                }
            }
            out["ranks"] = ranks;
        } else if (run->status == RunStatus::Rejected) {
            out["verdict"] = run->verdict;
            out["reason"] = run->reason;
        }
        return answer(200, out);
    }
    call.route = "unknown";
    return refuse(404, "no such route: " + req.method + " " + call.path);
}

// Turns the path into a file below the site folder in two steps: the names are checked as text,
// then the resolved location is checked on disk. Every failure gives a 404.
Response Api::serveSite(const Call& call) {
    if (settings_.site.empty()) { return refuse(404, "no such route: " + call.request.method + " " + call.path); }
    std::string relative = call.path == "/" ? "index.html" : call.path.substr(1);
    // Only plain names below the site folder: no "..", no hidden files, nothing absolute.
    for (const auto& part : split(relative, '/')) {
        // Refusing empty segments also matters for the join below: "//etc/x" leaves "/etc/x", and
        // joining an absolute path would discard the site folder. It makes "/docs/" a 404 too,
        // while "/docs" finds the folder's index.html.
        if (part.empty() || part[0] == '.' || part.find('\\') != std::string::npos) return refuse(404, "no such file");
    }
    std::filesystem::path file = settings_.site / relative;
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) file /= "index.html";
    if (!std::filesystem::is_regular_file(file, ec)) return refuse(404, "no such file");
    // A link inside the folder that leads out of it is not the site's.
    const std::filesystem::path root = std::filesystem::canonical(settings_.site, ec);
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    // Compares the paths segment by segment, so the whole root must be a prefix: with the root
    // /srv/site, /srv/site/a.js passes, while /srv/site-old/a.js differs at the second segment. A
    // comparison of characters would let the latter through.
    if (ec || std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end())
        return refuse(404, "no such file");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    Response r;
    r.contentType = contentTypeOf(file);
    r.body = content.str();
    // The game's page is told that this service is its own origin's (once, where the page leaves room).
    if (file.filename() == "index.html") {
        const std::size_t mark = r.body.find(kServerMark);
        if (mark != std::string::npos) r.body.replace(mark, std::string_view(kServerMark).size(), kServerMarkServed);
    }
    return r;
}

}  // namespace zintaro::server
