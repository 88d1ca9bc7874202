#include "game/channel/Constant.h"

#include <string>
#include <type_traits>
#include <utility>

#include "game/channel/LocalizationManager.h"

engine::Ref<Constant> Constant::instance;

namespace {

std::string Shown(bool value) {
    return value ? "True" : "False";
}
std::string Shown(std::int32_t value) {
    return std::to_string(value);
}

void ReadEvent(engine::Fields& fields, std::string_view key,
               std::unique_ptr<engine::Event>& event) {
    if (!fields.Has(key))
        return;
    if (!event)
        event = std::make_unique<engine::Event>();
    fields.Get(key, *event);
}

// The host method's result type for a query's field.
template <class T>
constexpr engine::HostResult ResultOf() {
    if constexpr (std::is_same_v<T, bool>)
        return engine::HostResult::Bool;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return engine::HostResult::Int;
    else
        return engine::HostResult::String;
}

// The host shows these texts to the player, so in the player's language. Before a language is
// chosen they stand as written: choosing one here would ask the host for its channel mid-call.
std::string InPlayersLanguage(const std::string& chinese) {
    if (!engine::Settings().HasKey("lang"))
        return chinese;
    return LocalizationManager::GetInstance().Translate(chinese);
}

// Every new request replaces the listener of the one before. The request is run once: a
// repeated success (a retry, a double tap in the host's dialog) finds nothing pending.
void ReplaceListener(engine::Event& event, std::function<void()>& pending,
                     std::function<void()> call) {
    pending = std::move(call);
    event.RemoveAllListeners();
    event.AddListener([&pending] {
        std::function<void()> granted = std::move(pending);
        pending = nullptr;
        if (granted)
            granted();
    });
}

}  // namespace

void Constant::Read(engine::Fields& fields) {
    fields.Get("isTest", isTest);
    fields.Get("nStatus", nStatus);
    fields.Get("bAdProj", bAdProj);
    fields.Get("bReward", bReward);
    fields.Get("bOrder", bOrder);
    fields.Get("nPlan", nPlan);
    fields.Get("sChannel", sChannel);
    fields.Get("nAge", nAge);
    ReadEvent(fields, "rewardEvent", rewardEvent);
    ReadEvent(fields, "orderEvent", orderEvent);
    fields.Get("copyrightHolder", copyrightHolder);
    fields.Get("customerServiceContact", customerServiceContact);
}

void Constant::Awake() {
    engine::Log::Info("Constant Start");
    // A second bridge keeps working, but callers reach the first.
    if (!instance)
        instance = engine::Ref<Constant>(this);
    if (!rewardEvent)
        rewardEvent = std::make_unique<engine::Event>();
    if (!orderEvent)
        orderEvent = std::make_unique<engine::Event>();
}

bool Constant::OnDevice() const {
    return !isTest && engine::Application::isDevicePlatform();
}

engine::HostValue Constant::CallHost(std::string_view method,
                                     const std::vector<engine::HostValue>& arguments,
                                     engine::HostResult result) const {
    engine::HostActivity* host = engine::Runtime::Current().host();
    if (host == nullptr) {
        engine::Log::Error("no host activity to call " + std::string(method));
        return {};
    }
    return host->Call(method, arguments, result);
}

template <class T>
T Constant::Ask(std::string_view method, T& field) const {
    const engine::HostValue answer = CallHost(method, {}, ResultOf<T>());
    if (const T* value = std::get_if<T>(&answer))
        field = *value;
    else if (!std::holds_alternative<std::monostate>(answer))
        engine::Log::Error("host method " + std::string(method) +
                           " answered a value of another type");
    return field;
}

// The queries log the value held before asking (getChannel apart); test mode answers its own
// fixed value.

std::int32_t Constant::getStatus() {
    engine::Log::Info("getStatus" + Shown(nStatus));
    if (isTest)
        return 0;
    return OnDevice() ? Ask("getStatus", nStatus) : nStatus;
}

bool Constant::getAdProj() {
    engine::Log::Info("getAdProj" + Shown(bAdProj));
    if (isTest)
        return false;
    return OnDevice() ? Ask("getAdProj", bAdProj) : bAdProj;
}

bool Constant::getReward() {
    engine::Log::Info("getReward：" + Shown(bReward));
    if (isTest)
        return false;
    return OnDevice() ? Ask("getReward", bReward) : bReward;
}

bool Constant::getOrder() {
    engine::Log::Info("getOrder：" + Shown(bOrder));
    if (isTest)
        return false;
    return OnDevice() ? Ask("getOrder", bOrder) : bOrder;
}

// Unlike the other queries, the log names the channel the game goes on with: in test mode the
// stored name is not the one in use.
std::string Constant::getChannel() {
    const std::string channel = isTest       ? "none"
                                : OnDevice() ? Ask("getChannel", sChannel)
                                             : sChannel;
    engine::Log::Info("getChannel：" + channel);
    return channel;
}

std::int32_t Constant::getAge() {
    engine::Log::Info("getAge：" + Shown(nAge));
    if (isTest)
        return 18;
    return OnDevice() ? Ask("getAge", nAge) : nAge;
}

std::int32_t Constant::getPlan() {
    engine::Log::Info("getPlan" + Shown(nPlan));
    if (isTest)
        return 0;
    return OnDevice() ? Ask("getPlan", nPlan) : nPlan;
}

std::string Constant::getRuanZhu() {
    engine::Log::Info("getRuanZhu");
    if (isTest)
        return "";
    if (!OnDevice())
        return copyrightHolder;
    std::string answer;  // not kept: the bridge has no field for it
    return Ask("getRuanZhu", answer);
}

void Constant::openVideo(std::function<void()> call) {
    engine::Log::Info("openVideo");
    ReplaceListener(*rewardEvent, _pendingReward, std::move(call));
    if (OnDevice())
        CallHost("openVideo");
    else
        rewardEvent->Invoke();  // no host: the video counts as watched at once
}

void Constant::pay(std::int32_t num, std::function<void()> call) {
    engine::Log::Info("pay" + Shown(num));
    ReplaceListener(*orderEvent, _pendingOrder, std::move(call));
    if (OnDevice())
        CallHost("pay", {num});
    else
        orderEvent->Invoke();
}

void Constant::changeState(std::int32_t num) {
    engine::Log::Info("changeState" + Shown(num));
    if (OnDevice())
        CallHost("changeState", {num});
}

void Constant::showTip(const std::string& s) {
    if (isTest)
        return;
    engine::Log::Info("showTip：" + s);
    if (OnDevice())
        CallHost("showTip", {InPlayersLanguage(s)});
}

void Constant::moreGame() {
    engine::Log::Info("moreGame");
    if (OnDevice())
        CallHost("moreGame");
}

void Constant::clickYS() {
    if (isTest)
        return;
    engine::Log::Info("clickYS");
    if (OnDevice())
        CallHost("clickYS");
}

void Constant::clickKF() {
    if (isTest)
        return;
    engine::Log::Info("clickKF");
    if (OnDevice())
        CallHost("openDialog", {InPlayersLanguage("客服邮箱"), customerServiceContact});
}

// On the device the host closes the game; anywhere else the game quits by itself.
void Constant::exit() {
    engine::Log::Info("exit");
    if (OnDevice())
        CallHost("exit");
    else
        engine::Application::Quit();
}

void Constant::wuchu() {
    if (isTest)
        return;
    engine::Log::Info("wuchu");
    if (OnDevice())
        CallHost("wuchu");
}

// Authored controls may call the argument-less actions (and showTip with its text) by name.
void Constant::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("moreGame", std::function<void()>([this] { moreGame(); }));
    hooks.Add("clickYS", std::function<void()>([this] { clickYS(); }));
    hooks.Add("clickKF", std::function<void()>([this] { clickKF(); }));
    hooks.Add("exit", std::function<void()>([this] { exit(); }));
    hooks.Add("wuchu", std::function<void()>([this] { wuchu(); }));
    hooks.Add("openNativeIcon", std::function<void()>([this] { openNativeIcon(); }));
    hooks.Add("closeNativeIcon", std::function<void()>([this] { closeNativeIcon(); }));
    hooks.Add("showTip",
              engine::HookTable::Hook([this](const std::string& text) { showTip(text); }));
}
