// Types for the type check of the page's modules (the ctest web.types), never shipped: what
// the browser's own types lack (the program's script, Trusted Types) and the kind of each
// element that the modules use as more than an HTMLElement.

/** An instance of the program, as its script makes it: only what the page calls. */
interface SaladoriumProgram {
  ccall(name: 'main', returns: 'number', argumentTypes: ['number', 'number'],
        argumentValues: [number, number], options: { async: true }): Promise<number>;
  stackRestore(pointer: number): void;
  _emscripten_stack_get_base(): number;
  _saladorium_fault_trapped(kind: number): void;
}

/** What the page gives an instance of the program: its input, its output and its exit. */
interface SaladoriumHooks {
  saladorium: {
    readByte(): Promise<number>;
    write(stream: number, bytes: Uint8Array): void;
    end(status: number): void;
  };
}

/** The program's script publishes one factory of instances. */
type SaladoriumFactory = (hooks: SaladoriumHooks) => Promise<SaladoriumProgram>;

interface Window {
  create_saladorium?: SaladoriumFactory;
  /** Trusted Types, where the browser has them; a policy's script address stands as a string. */
  trustedTypes?: {
    createPolicy(name: string, rules: { createScriptURL(url: string): string }):
      { createScriptURL(url: string): string };
  };
}

/** The elements, by id, that the scripts use as more than an HTMLElement. */
interface PageElements {
  'answer': HTMLInputElement;
  'end-input': HTMLButtonElement;
  'stop': HTMLButtonElement;
  'transcript': HTMLAnchorElement;
  'speed': HTMLSelectElement;
  'go-to': HTMLInputElement;
  'another-count': HTMLInputElement;
  'guess-fruit': HTMLSelectElement;
  'places-on': HTMLInputElement;
  'try-count-field': HTMLInputElement;
  'table-fill': HTMLButtonElement;
  'predict-count': HTMLInputElement;
  'predict-last': HTMLInputElement;
  'ring-drawing': SVGSVGElement;
}

/** The page's element `id`, of its own kind where PageElements names one. */
type ElementById = <K extends string>(id: K) =>
  K extends keyof PageElements ? PageElements[K] : HTMLElement;

interface Document {
  getElementById<K extends string>(id: K):
    K extends keyof PageElements ? PageElements[K] : HTMLElement;
}

/** What the page's selectors find, for the ones whose finds the scripts use as more. */
interface Element {
  closest(selectors: '.fruit'): SVGGElement | null;
  closest(selectors: '.screen'): HTMLElement | null;
}
