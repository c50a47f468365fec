package app.dapplewick;

import android.app.Activity;

/**
 * The game's host activity as the desktop VM sees it. On a device the host activity sets
 * currentActivity when it is created; on desktop the class sets it up itself the first time
 * the VM touches it, which the embedded VM does while starting.
 */
public class GameActivity extends Activity {
    public static volatile Activity currentActivity = new GameActivity();

    public GameActivity() {
        super("desktop");
    }

    /**
     * Hands a message to the game, from any thread. The game queues it and delivers it to
     * the node named target on its main thread. Registered by the native side at start.
     */
    public static native void nativeSendMessage(String target, String method, String argument);
}
