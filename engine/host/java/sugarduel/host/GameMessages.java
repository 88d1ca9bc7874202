package sugarduel.host;

/**
 * The way back into the game for the host activity: a callback becomes a message to the scene
 * object of that name, delivered on the game's own thread at the start of its next frame.
 */
public final class GameMessages {
    private GameMessages() {}

    /**
     * Safe to call from any thread. A null argument counts as an empty one; a null object name
     * or method is turned away and the game says so in its log.
     */
    public static native void send(String objectName, String method, String argument);
}
