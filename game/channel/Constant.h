#pragma once
// The game's only way to call the host activity: one operation per host method. In test mode,
// and anywhere off the device, every query answers locally and every video completes at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Event.h"

class Constant : public engine::Component {
  public:
    static engine::Ref<Constant> instance;

    bool isTest = true;
    std::int32_t nStatus = 0;
    bool bAdProj = true;
    bool bReward = true;
    bool bOrder = false;
    std::int32_t nPlan = 0;
    std::string sChannel = "xiaomi";
    std::int32_t nAge = 8;
    std::unique_ptr<engine::Event> rewardEvent;
    std::unique_ptr<engine::Event> orderEvent;
    // Settings: what getRuanZhu answers off the device, and the address clickKF hands the host.
    std::string copyrightHolder;
    std::string customerServiceContact;

    void Read(engine::Fields& fields) override;
    void Awake() override;

    std::int32_t getStatus();
    bool getAdProj();
    bool getReward();
    bool getOrder();
    std::string getChannel();
    std::int32_t getAge();
    std::int32_t getPlan();
    std::string getRuanZhu();

    void openVideo(std::function<void()> call);
    void pay(std::int32_t num, std::function<void()> call);
    void changeState(std::int32_t num);
    void showTip(const std::string& s);
    void moreGame();
    void clickYS();
    void clickKF();
    void exit();
    void wuchu();
    void openNativeIcon() {}
    void closeNativeIcon() {}

    void RegisterHooks(engine::HookTable& hooks) override;

    // No host plays the video: test mode, or off the device, where it counts as watched at once.
    bool VideosSimulated() const { return !OnDevice(); }
    // A video or an order asked for and not yet granted: the host's success message runs it,
    // once; a message with none pending is ignored.
    bool RewardPending() const { return static_cast<bool>(_pendingReward); }
    bool OrderPending() const { return static_cast<bool>(_pendingOrder); }

  private:
    // Not in test mode and on the device: the host is really called.
    bool OnDevice() const;
    // One call into the host activity; empty when there is none to call.
    engine::HostValue CallHost(std::string_view method,
                               const std::vector<engine::HostValue>& arguments = {},
                               engine::HostResult result = engine::HostResult::Void) const;
    // Asks the host and keeps its answer in field; a wrong-typed answer leaves field alone.
    template <class T>
    T Ask(std::string_view method, T& field) const;

    std::function<void()> _pendingReward;
    std::function<void()> _pendingOrder;
};
