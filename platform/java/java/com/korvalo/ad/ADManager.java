package com.korvalo.ad;

import android.app.Activity;
import app.dapplewick.GameActivity;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.locks.LockSupport;

/**
 * The advertising SDK as the desktop build and the tests see it. It records every call in
 * order, answers a video request the way the SDK does (load success, then the reward
 * callback, both to the listener and from a thread of its own), and has test controls to
 * make any method throw and to send callbacks from several threads at once.
 */
public final class ADManager {
    private static final ADManager instance = new ADManager();
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> callbackThreads = new ArrayList<>();
    private static String failingMethod;
    private static String failureMessage;

    // One thread for all answers, so that the answers to one request keep their order.
    private static final ExecutorService answers = Executors.newSingleThreadExecutor(task -> {
        Thread thread = new Thread(task, "ad-answers");
        thread.setDaemon(true);
        return thread;
    });

    private volatile String listener;

    private ADManager() {
    }

    public static ADManager getInstance() {
        record("getInstance");
        return instance;
    }

    public void setListener(Activity activity, String name) {
        record("setListener", describe(activity), name);
        listener = name;
    }

    public void init(Activity activity) {
        record("init", describe(activity));
    }

    public void video(Activity activity) {
        record("video", describe(activity));
        String target = listener;
        if (target == null) {
            return;
        }
        answers.execute(() -> {
            GameActivity.nativeSendMessage(target, "VideoAdsLoadSuccess", "");
            GameActivity.nativeSendMessage(target, "VideoAdsCallBack", "");
        });
    }

    public void Insvideo(Activity activity) {
        record("Insvideo", describe(activity));
    }

    public void BannerAds(Activity activity) {
        record("BannerAds", describe(activity));
    }

    public void onPause(Activity activity) {
        record("onPause", describe(activity));
    }

    public void onResume(Activity activity) {
        record("onResume", describe(activity));
    }

    // ---- Test controls ----

    /** Every call since the last take, as "method(arguments)", oldest first. */
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** Makes the named method throw an IllegalStateException with the message; null: none. */
    public static synchronized void failOn(String method, String message) {
        failingMethod = method;
        failureMessage = message;
    }

    /** Forgets the calls, the listener and any failure set up. */
    public static synchronized void reset() {
        calls.clear();
        failingMethod = null;
        failureMessage = null;
        instance.listener = null;
    }

    /** Waits until every answer queued so far has been sent. */
    public static void awaitAnswers() throws Exception {
        answers.submit(() -> { }).get();
    }

    /**
     * Starts `threads` threads that each send `perThread` messages "Callback" to the target,
     * with the argument "thread:index", pausing about `gapMicros` between two; returns at once.
     */
    public static synchronized void startCallbacks(String target, int threads, int perThread, int gapMicros) {
        for (int t = 0; t < threads; t++) {
            final int thread = t;
            Thread sender = new Thread(() -> {
                for (int i = 0; i < perThread; i++) {
                    GameActivity.nativeSendMessage(target, "Callback", thread + ":" + i);
                    if (gapMicros > 0) {
                        LockSupport.parkNanos(gapMicros * 1000L);
                    }
                }
            }, "ad-callbacks-" + t);
            sender.start();
            callbackThreads.add(sender);
        }
    }

    /** Waits for the threads startCallbacks started. */
    public static void joinCallbacks() throws InterruptedException {
        List<Thread> started;
        synchronized (ADManager.class) {
            started = new ArrayList<>(callbackThreads);
            callbackThreads.clear();
        }
        for (Thread sender : started) {
            sender.join();
        }
    }

    // The call is recorded before it fails, so a test sees that it was made.
    private static synchronized void record(String method, String... arguments) {
        calls.add(method + "(" + String.join(", ", arguments) + ")");
        if (method.equals(failingMethod)) {
            throw new IllegalStateException(failureMessage);
        }
    }

    private static String describe(Activity activity) {
        if (activity == null) {
            return "null";
        }
        return activity == GameActivity.currentActivity ? "currentActivity" : activity.toString();
    }
}
