package android.app;

/**
 * Desktop stand-in for the platform's activity class. It carries the same name so that the
 * JNI signatures the game uses ("(Landroid/app/Activity;)V") are the same on desktop and
 * on a device; on a device the platform's own class takes its place.
 */
public class Activity {
    private final String name;

    public Activity(String name) {
        this.name = name;
    }

    @Override
    public String toString() {
        return "Activity " + name;
    }
}
