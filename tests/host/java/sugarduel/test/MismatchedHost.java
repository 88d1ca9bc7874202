package sugarduel.test;

/**
 * A host built against other expectations: some methods missing, some with other signatures.
 * Only getChannel is as the game calls it.
 */
public final class MismatchedHost {
    public String getChannel() {
        return "oppo";
    }

    /** The age as text, where the game expects a number. */
    public String getAge() {
        return "16";
    }

    /** An order by name, where the game passes a number. */
    public void pay(String item) {}

    // No getPlan, no wuchu.
}
