package sugarduel.test;

import java.util.ArrayList;
import java.util.List;
import sugarduel.host.GameMessages;

/**
 * A host activity for the tests: every method the game calls, each call written down, answers
 * from fields, a failure on demand, and the callbacks a real host sends from threads of its own.
 */
public final class TestHost {
    static final String RECEIVER = "HostNode";

    public int status = 3;
    public boolean adProj = false;
    public boolean reward = false;
    public boolean order = false;
    public String channel = "oppo";
    public int age = 16;
    public int plan = 2;
    public String ruanZhu = "某某科技";

    private final List<String> calls = new ArrayList<>();
    private final List<Thread> senders = new ArrayList<>();
    private String failing = "";

    public int getStatus() {
        record("getStatus");
        return status;
    }

    public boolean getAdProj() {
        record("getAdProj");
        return adProj;
    }

    public boolean getReward() {
        record("getReward");
        return reward;
    }

    public boolean getOrder() {
        record("getOrder");
        return order;
    }

    public String getChannel() {
        record("getChannel");
        return channel;
    }

    public int getAge() {
        record("getAge");
        return age;
    }

    public int getPlan() {
        record("getPlan");
        return plan;
    }

    public String getRuanZhu() {
        record("getRuanZhu");
        return ruanZhu;
    }

    /** The video "plays" on another thread and reports success from there. */
    public void openVideo() {
        record("openVideo");
        sendLater("RewardSuccess", "");
    }

    public void pay(int num) {
        record("pay " + num);
        sendLater("buySuccess", "");
    }

    public void changeState(int num) {
        record("changeState " + num);
    }

    public void showTip(String s) {
        record("showTip " + s);
    }

    public void moreGame() {
        record("moreGame");
    }

    public void clickYS() {
        record("clickYS");
    }

    public void openDialog(String title, String text) {
        record("openDialog " + title + " " + text);
    }

    public void exit() {
        record("exit");
    }

    public void wuchu() {
        record("wuchu");
    }

    // What the tests steer and read.

    /** From now on the named method throws. */
    public void failIn(String method) {
        failing = method;
    }

    /** The string queries answer null from now on. */
    public void answerNull() {
        channel = null;
        ruanZhu = null;
    }

    /** The calls so far, one a line, and a fresh start. */
    public synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** Waits until every callback sent so far has been handed to the game. */
    public void awaitCallbacks() throws InterruptedException {
        List<Thread> started;
        synchronized (this) {
            started = new ArrayList<>(senders);
            senders.clear();
        }
        for (Thread sender : started) sender.join();
    }

    /** Many threads at once, each sending its share of method calls, numbered in argument. */
    public void sendFromThreads(int threads, int each, String method) {
        for (int t = 0; t < threads; t++) {
            final int first = t * each;
            start(() -> {
                for (int i = 0; i < each; i++) GameMessages.send(RECEIVER, method, "" + (first + i));
            });
        }
    }

    /** One message exactly as given, nulls included, from a thread of its own; returns after. */
    public static void sendRaw(String objectName, String method, String argument)
            throws InterruptedException {
        Thread sender = new Thread(() -> GameMessages.send(objectName, method, argument));
        sender.start();
        sender.join();
    }

    private synchronized void record(String call) {
        calls.add(call);
        String method = call.split(" ", 2)[0];
        if (method.equals(failing)) throw new IllegalStateException(method + " asked to fail");
    }

    private void sendLater(String method, String argument) {
        start(() -> GameMessages.send(RECEIVER, method, argument));
    }

    private synchronized void start(Runnable body) {
        Thread sender = new Thread(body);
        senders.add(sender);
        sender.start();
    }
}
